#pragma once
// The desktop's local notifications. Channels and reminders are kept in a file of the data
// folder, so that a reminder scheduled in one run is still known to the next. While the game
// runs, a reminder that comes due is shown as a desktop notification through libnotify (on a
// worker thread, since the notification server is asked over D-Bus) when a notification server
// is running, and is written to the log in any case. A reminder that came due while the game was
// closed is marked delivered at the next start without being shown: the player is back already.
//
// A reminder reads as scheduled until its fire time on the game's wall clock, then as delivered;
// delivered reminders older than a week are forgotten.
#include "platform/MainThread.h"
#include "platform/notifications/NotificationService.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

namespace drift::platform {

struct DesktopNotificationsOptions {
    std::filesystem::path file;
    // How often due reminders are looked for (real seconds on the main thread's mailbox).
    double checkSeconds = 15;
    // Shows a due reminder; false when it could not be shown. Runs on the worker thread. Empty
    // uses libnotify.
    std::function<bool(const Notification&, const std::string& channelId)> show;
};

std::unique_ptr<INotifications> MakeDesktopNotifications(MainThread& mainThread,
                                                         DesktopNotificationsOptions options);

// Shows a notification through libnotify; false (with the reason) when no notification server
// answers.
bool ShowWithLibnotify(const Notification& notification, std::string& error);

} // namespace drift::platform
