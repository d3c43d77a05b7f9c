#pragma once
// The local notification service: channels, and reminders scheduled for a time, updated,
// cancelled and asked for their status.
#include <chrono>
#include <string>

namespace drift::platform {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3; // the platform's default importance
};

struct Notification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    std::chrono::system_clock::time_point fireTime{};
};

enum class NotificationStatus { Unavailable = -1, Unknown = 0, Scheduled = 1, Delivered = 2 };

class INotifications {
public:
    virtual ~INotifications() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual NotificationStatus Status(int id) const = 0;
    // Schedules a reminder; returns its id (above 0).
    virtual int Send(const Notification& notification, const std::string& channelId) = 0;
    // Replaces a scheduled reminder (its time starts again).
    virtual void Update(int id, const Notification& notification, const std::string& channelId) = 0;
    // Removes a scheduled or delivered reminder.
    virtual void Cancel(int id) = 0;
};

} // namespace drift::platform
