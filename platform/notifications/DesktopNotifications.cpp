// The desktop's reminders live for the run: each is logged when it is scheduled, updated or
// removed, and reads as delivered once its time has come on the game's wall clock. Persisting
// them and showing them when due replaces this later.
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "platform/DesktopServices.h"

#include <map>
#include <set>

namespace drift::platform {

namespace {

class DesktopNotifications final : public INotifications {
public:
    void RegisterChannel(const NotificationChannel& channel) override {
        channels_.insert(channel.id);
        Log::Info("Notification channel {} ({})", channel.id, channel.name);
    }
    NotificationStatus Status(int id) const override {
        auto it = pending_.find(id);
        if (it == pending_.end()) return NotificationStatus::Unknown;
        return WallClock::Now() < it->second.fireTime ? NotificationStatus::Scheduled
                                                      : NotificationStatus::Delivered;
    }
    int Send(const Notification& notification, const std::string& channelId) override {
        const int id = ++lastId_;
        Schedule(id, notification, channelId, "scheduled");
        return id;
    }
    void Update(int id, const Notification& notification, const std::string& channelId) override {
        if (pending_.count(id)) Schedule(id, notification, channelId, "moved");
    }
    void Cancel(int id) override {
        if (pending_.erase(id)) Log::Info("Reminder {} removed", id);
    }

private:
    void Schedule(int id, const Notification& n, const std::string& channelId, const char* what) {
        if (!channels_.count(channelId))
            Log::Warn("Reminder {} is on channel {}, which was never registered", id, channelId);
        pending_[id] = n;
        const auto in =
            std::chrono::duration_cast<std::chrono::minutes>(n.fireTime - WallClock::Now());
        Log::Info("Reminder {} {} on {} in {} min: \"{}\"", id, what, channelId, in.count(),
                  n.title);
    }
    std::set<std::string> channels_;
    std::map<int, Notification> pending_;
    int lastId_ = 0;
};

} // namespace

std::unique_ptr<INotifications> MakeDesktopNotifications() {
    return std::make_unique<DesktopNotifications>();
}

} // namespace drift::platform
