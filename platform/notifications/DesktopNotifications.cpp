/*
 * Keeps channels and reminders in two maps, mirrors them to a JSON file and passes due reminders
 * to a worker thread that shows them. Construction reads the file, settles what came due in
 * between, then starts a check that keeps re-posting itself to the main thread's mailbox.
 * Scheduling, updating and cancelling change the map and queue a new copy of the file. The maps
 * have no lock, so calls belong on the thread that runs the mailbox; the Presenter's queue has its
 * own mutex.
 */
#include "platform/notifications/DesktopNotifications.h"

#include "engine/core/Callback.h"
#include "engine/core/Clock.h"
#include "engine/core/Files.h"
#include "engine/core/FilesWriter.h"
#include "engine/core/Log.h"
#include "platform/DesktopServices.h"
#include "platform/StoredNumbers.h"

#include <libnotify/notify.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace drift::platform {

namespace {

using Clock = std::chrono::system_clock;
using nlohmann::json;

// A larger file is treated like an unreadable one: not parsed, and not overwritten during this
// run.
constexpr std::size_t kMaxFileBytes = 256 * 1024;
// Delivered reminders count towards this too, until they are cancelled or forgotten.
constexpr std::size_t kMaxReminders = 256;
// Counted from the fire time, not from the moment the reminder was shown.
constexpr auto kForgetAfter = std::chrono::hours(24 * 7);
// Ids stay far from the int's end, so counting on from a stored one never overflows.
constexpr long long kMaxId = 1'000'000'000;

// Fractions are dropped: a time 10.7 s after the epoch is stored as 10.
long long Seconds(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// Shows reminders one after the other, away from the frames.
class Presenter {
public:
    using Show = std::function<bool(const Notification&, const std::string&)>;
    explicit Presenter(Show show) : show_(std::move(show)), thread_([this] { Run(); }) {}
    // Blocks until the worker has shown everything still queued, since Run ends only on an empty
    // queue.
    ~Presenter() {
        {
            // Set under the mutex, so the worker cannot test the condition, miss the change and
            // then sleep through the wake-up.
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    void Add(Notification notification, std::string channelId) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back({std::move(notification), std::move(channelId)});
        }
        wake_.notify_one();
    }

private:
    void Run() {
        for (;;) {
            std::pair<Notification, std::string> next;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
                // An empty queue here means stop_ was set. With two reminders left at the stop,
                // both are shown before the loop returns.
                if (queue_.empty()) return;
                next = std::move(queue_.front());
                queue_.pop_front();
            }
            // The lock is released by now, so Add never waits for a slow notification server. The
            // result is ignored: Check has already marked the reminder delivered, and a failed one
            // is not tried again.
            show_(next.first, next.second);
        }
    }
    Show show_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<Notification, std::string>> queue_;
    bool stop_ = false;
    std::thread thread_; // last: it starts at once
};

class DesktopNotifications final : public INotifications {
public:
    DesktopNotifications(MainThread& mainThread, DesktopNotificationsOptions options)
        : mainThread_(mainThread), options_(std::move(options)) {
        if (!options_.show)
            options_.show = [](const Notification& n, const std::string&) {
                std::string error;
                if (ShowWithLibnotify(n, error)) return true;
                Log::Info("Reminder not shown on the desktop: {}", error);
                return false;
            };
        // Must exist before Check below, which hands it any reminder that falls due while the
        // constructor runs.
        presenter_ = std::make_unique<Presenter>(options_.show);
        Read();
        // Due while the game was closed: delivered then, not shown now.
        const auto now = WallClock::Now();
        bool changed = false;
        for (auto& [id, r] : reminders_)
            if (!r.delivered && r.notification.fireTime <= now) {
                r.delivered = true;
                changed = true;
                Log::Info("Reminder {} came due while the game was closed: \"{}\"", id,
                          r.notification.title);
            }
        // Uses |= rather than ||, so Forget runs even when changed is already true. A reminder
        // that came due over a week ago is marked and dropped in the same start.
        changed |= Forget(now);
        if (changed) Write();
        Check();
    }
    ~DesktopNotifications() override {
        // Joins the worker first, so pending reminders are shown before the file is drained.
        presenter_.reset();
        Files::Writer::Main().Drain(); // the schedule is on disk before a later instance reads it
    }

    // Registering an id again replaces the channel's name, description and importance; only a new
    // id is logged.
    void RegisterChannel(const NotificationChannel& channel) override {
        auto [it, added] = channels_.insert_or_assign(channel.id, channel);
        if (added) Log::Info("Notification channel {} ({})", channel.id, channel.name);
        Write();
    }
    // Compares the fire time as well as the flag, so a due reminder reads as delivered even before
    // the next check has handled it.
    NotificationStatus Status(int id) const override {
        auto it = reminders_.find(id);
        if (it == reminders_.end()) return NotificationStatus::Unknown;
        if (it->second.delivered || it->second.notification.fireTime <= WallClock::Now())
            return NotificationStatus::Delivered;
        return NotificationStatus::Scheduled;
    }
    int Send(const Notification& notification, const std::string& channelId) override {
        if (reminders_.size() >= kMaxReminders) {
            Log::Warn("Reminder not scheduled: {} reminders are pending already", kMaxReminders);
            // 0 is never a real id, because nextId_ starts at 1 and Read keeps it at 1 or above.
            return 0;
        }
        const int id = nextId_++;
        Schedule(id, notification, channelId, "scheduled");
        return id;
    }
    // An unknown id is ignored. A delivered reminder becomes pending again, because Schedule
    // clears its flag.
    void Update(int id, const Notification& notification, const std::string& channelId) override {
        if (reminders_.count(id)) Schedule(id, notification, channelId, "moved");
    }
    void Cancel(int id) override {
        if (!reminders_.erase(id)) return;
        Log::Info("Reminder {} removed", id);
        Write();
    }

private:
    struct Reminder {
        Notification notification;
        std::string channelId;
        bool delivered = false;
    };

    void Schedule(int id, const Notification& n, const std::string& channelId, const char* what) {
        // Worked out before the map changes, or the new entry would count against itself. With
        // reminders pending at 10:30 and 11:00, one for 10:20 is sooner and needs a check now; one
        // for 10:40 is not, as the waiting check comes by 10:30 and then times the next.
        const bool sooner = std::none_of(reminders_.begin(), reminders_.end(), [&](const auto& e) {
            return !e.second.delivered && e.second.notification.fireTime <= n.fireTime;
        });
        if (!channels_.count(channelId))
            Log::Warn("Reminder {} is on channel {}, which was never registered", id, channelId);
        reminders_[id] = {n, channelId, false};
        const auto in =
            std::chrono::duration_cast<std::chrono::minutes>(n.fireTime - WallClock::Now());
        Log::Info("Reminder {} {} on {} in {} min: \"{}\"", id, what, channelId, in.count(),
                  n.title);
        Write();
        if (sooner) Check(); // the check waiting now may come too late for this one
    }

    // Shows what came due, then looks again a little later.
    void Check() {
        const auto now = WallClock::Now();
        bool changed = false;
        for (auto& [id, r] : reminders_) {
            if (r.delivered || r.notification.fireTime > now) continue;
            // Marked before it is shown, so no later check queues it a second time.
            r.delivered = true;
            changed = true;
            Log::Info("Reminder {} due: \"{}\" - {}", id, r.notification.title,
                      r.notification.text);
            // Passes copies, so the worker does not depend on map entries that may be changed or
            // erased meanwhile.
            presenter_->Add(r.notification, r.channelId);
        }
        changed |= Forget(now);
        if (changed) Write();
        // Again after the check interval, or sooner when a reminder falls due before it.
        double next = options_.checkSeconds;
        // With a 15 s interval, a reminder due in 4.2 s brings the next check to 4.2 s; one due in
        // 60 s leaves it at 15.
        for (const auto& [id, r] : reminders_)
            if (!r.delivered)
                next = std::min(
                    next, std::chrono::duration<double>(r.notification.fireTime - now).count());
        // Only the newest timer counts, so checks never pile up.
        const int generation = ++checkGeneration_;
        // If Schedule runs a check while timer 7 waits, the counter becomes 8; timer 7 then finds
        // a mismatch and neither checks nor posts again. The floor of 0.05 s keeps a very near
        // fire time or a zero interval from posting without pause.
        mainThread_.Post([again = Callback<void()>(lifetime_,
                                                   [this, generation] {
                                                       if (generation == checkGeneration_) Check();
                                                   })] { again(); },
                         std::max(next, 0.05));
    }

    // Undelivered reminders stay however old they are. Returns whether anything was erased, so the
    // caller knows to write.
    bool Forget(Clock::time_point now) {
        return std::erase_if(reminders_, [&](const auto& entry) {
                   return entry.second.delivered &&
                          entry.second.notification.fireTime + kForgetAfter < now;
               }) > 0;
    }

    void Read() {
        std::error_code ec;
        if (!std::filesystem::exists(options_.file, ec)) return;
        std::optional<std::string> text = Files::Read(options_.file);
        if (!text || text->size() > kMaxFileBytes) {
            Log::Warn("Reminders: {} cannot be read now; it is left alone for this run",
                      options_.file.filename().string());
            // Turns Write into a no-op, so the file survives and this run's changes stay in
            // memory.
            writable_ = false;
            return;
        }
        try {
            const json root = json::parse(*text);
            nextId_ = static_cast<int>(StoredWhole(root.at("next_id"), 0, kMaxId, "next_id"));
            // The file may hold 0, which Send uses for failure.
            nextId_ = std::max(1, nextId_);
            for (const json& c : root.at("channels"))
                channels_[c.at("id").get<std::string>()] = {
                    c.at("id").get<std::string>(), c.at("name").get<std::string>(),
                    c.at("description").get<std::string>(),
                    static_cast<int>(StoredWhole(c.at("importance"), 0, 5, "importance"))};
            for (const json& r : root.at("reminders")) {
                // Entries beyond the limit are dropped, and the next Write leaves them out of the
                // file.
                if (reminders_.size() >= kMaxReminders) break;
                Reminder reminder;
                reminder.notification.title = r.at("title").get<std::string>();
                reminder.notification.text = r.at("text").get<std::string>();
                reminder.notification.smallIcon = r.at("small_icon").get<std::string>();
                reminder.notification.largeIcon = r.at("large_icon").get<std::string>();
                reminder.notification.fireTime = StoredTime(r.at("fire_time"), "fire_time");
                reminder.channelId = r.at("channel").get<std::string>();
                reminder.delivered = r.at("delivered").get<bool>();
                const int id = static_cast<int>(StoredWhole(r.at("id"), 1, kMaxId, "id"));
                reminders_[id] = std::move(reminder);
                // Keeps new ids clear of stored ones: with next_id 3 and a reminder 7 in the file,
                // counting goes on from 8.
                nextId_ = std::max(nextId_, id + 1);
            }
        } catch (const std::exception& e) {
            Log::Warn("Reminders: {} is damaged ({}); kept aside, no reminder is known",
                      options_.file.filename().string(), e.what());
            Files::KeepAside(options_.file);
            Files::Writer::Main().Forget(options_.file);
            // Entries read before the error are already in the maps; clearing them avoids running
            // on half a file.
            channels_.clear();
            reminders_.clear();
            nextId_ = 1;
        }
    }

    // Writes the whole state each time, so it must follow every change to the maps or nextId_.
    void Write() {
        if (!writable_) return;
        // Explicit arrays, so empty lists are stored as [] and not as null.
        json channels = json::array(), reminders = json::array();
        for (const auto& [id, c] : channels_)
            channels.push_back({{"id", c.id},
                                {"name", c.name},
                                {"description", c.description},
                                {"importance", c.importance}});
        for (const auto& [id, r] : reminders_)
            reminders.push_back({{"id", id},
                                 {"channel", r.channelId},
                                 {"title", r.notification.title},
                                 {"text", r.notification.text},
                                 {"small_icon", r.notification.smallIcon},
                                 {"large_icon", r.notification.largeIcon},
                                 {"fire_time", Seconds(r.notification.fireTime)},
                                 {"delivered", r.delivered}});
        // Off the frame, atomically; the same bytes again are not written.
        Files::Writer::Main().Write(
            options_.file,
            json{{"next_id", nextId_}, {"channels", channels}, {"reminders", reminders}}.dump(2) +
                "\n");
    }

    MainThread& mainThread_;
    DesktopNotificationsOptions options_;
    Lifetime lifetime_; // of the periodic check
    std::map<std::string, NotificationChannel> channels_;
    std::map<int, Reminder> reminders_;
    int nextId_ = 1;
    int checkGeneration_ = 0;
    bool writable_ = true;
    std::unique_ptr<Presenter> presenter_;
};

} // namespace

bool ShowWithLibnotify(const Notification& notification, std::string& error) {
    static std::once_flag once;
    static bool initialised = false;
    // Runs once per process; a failed start is not retried, and later calls return false at once.
    std::call_once(once, [] { initialised = notify_init("Drift"); });
    if (!initialised) {
        error = "libnotify could not start";
        return false;
    }
    NotifyNotification* n =
        notify_notification_new(notification.title.c_str(), notification.text.c_str(), nullptr);
    GError* failure = nullptr;
    const bool shown = notify_notification_show(n, &failure);
    // The message is copied into error before the GError holding it is freed.
    if (!shown) error = failure ? failure->message : "no notification server answered";
    if (failure) g_error_free(failure);
    g_object_unref(G_OBJECT(n));
    return shown;
}

std::unique_ptr<INotifications> MakeDesktopNotifications(MainThread& mainThread,
                                                         DesktopNotificationsOptions options) {
    return std::make_unique<DesktopNotifications>(mainThread, std::move(options));
}

// Keeps the default check interval and, with show left empty, libnotify.
std::unique_ptr<INotifications> MakeDesktopNotifications(MainThread& mainThread,
                                                         std::filesystem::path file) {
    DesktopNotificationsOptions options;
    options.file = std::move(file);
    return MakeDesktopNotifications(mainThread, std::move(options));
}

} // namespace drift::platform
