/*
 * Records each call and answers from scripted state, with no clock, file or thread. Fire times are
 * stored but not acted on, so a reminder stays scheduled until SetStatus changes it.
 */
#pragma once
// Local notifications for tests: what was registered, sent, updated and cancelled, with each
// reminder's status scripted (scheduled when sent).
#include "platform/notifications/NotificationService.h"

#include <map>
#include <vector>

namespace drift::platform {

class FakeNotifications final : public INotifications {
public:
    struct Reminder {
        Notification notification;
        std::string channelId;
        NotificationStatus status = NotificationStatus::Scheduled;
    };
    // In call order; registering an id twice leaves two entries.
    std::vector<NotificationChannel> channels;
    std::map<int, Reminder> reminders;
    // Count calls, including those for unknown ids.
    int sends = 0, updates = 0, cancels = 0;
    // Script: every status reads as unavailable.
    bool unavailable = false;
    // An unknown id gains an empty reminder with this status.
    void SetStatus(int id, NotificationStatus status) { reminders[id].status = status; }

    void RegisterChannel(const NotificationChannel& channel) override {
        channels.push_back(channel);
    }
    NotificationStatus Status(int id) const override {
        if (unavailable) return NotificationStatus::Unavailable;
        auto it = reminders.find(id);
        return it == reminders.end() ? NotificationStatus::Unknown : it->second.status;
    }
    // Ids run 1, 2, 3 and are not reused after a cancel.
    int Send(const Notification& notification, const std::string& channelId) override {
        ++sends;
        reminders[++lastId_] = {notification, channelId};
        return lastId_;
    }
    // Resets the status to scheduled, and creates the reminder if the id is unknown.
    void Update(int id, const Notification& notification, const std::string& channelId) override {
        ++updates;
        reminders[id] = {notification, channelId};
    }
    void Cancel(int id) override {
        ++cancels;
        reminders.erase(id);
    }

private:
    int lastId_ = 0;
};

} // namespace drift::platform
