#pragma once
// The two local reminders: one to open the app, scheduled at every start, and one for the lucky
// wheel, scheduled when the player uses the free spin. Both fire 24 hours after they were
// scheduled, with a title and a text picked at random from the notification table. Scheduling
// again while one is pending moves it to 24 hours from then; a reminder already delivered is
// removed instead, and the next call schedules a new one.
//
// One per run in the main scene, surviving level loads (Singleton). The ids of this run's
// reminders are kept in memory only, so each start schedules a fresh open-app reminder.
#include "game/core/Singleton.h"
#include "game/data/DataTables.h"
#include "platform/notifications/NotificationService.h"

#include <chrono>
#include <string>

class NotificationManager : public Singleton<NotificationManager> {
public:
    static inline const SingletonAttribute singletonAttribute{"", true};
    static constexpr std::chrono::hours kDelay{24};

    // The texts; when unset, the table of the player data manager.
    DataNotification data;
    int identifierSpin = 0;
    int identifierOpenApp = 0;
    drift::platform::NotificationChannel luckyChanel{"channel_lucky", "Spin Channel",
                                                     "Spin notifications", 3};
    drift::platform::NotificationChannel openAppChanel{"channel_open_app", "Open App Channel",
                                                       "Open App notifications", 3};

    void Start() override;

    // Schedules or refreshes the lucky-wheel reminder: at every free spin of the lucky wheel
    // (its wheelSpun game event).
    void SendNotiLuckyWheel();
    // Schedules or refreshes the open-app reminder.
    void SendNotiOpenApp();

private:
    // The open-app reminder draws from the table's Open_App entry, the wheel's from Spin; a
    // kind the table has no texts for uses the other entry.
    void Send(TypeNoti type, int& identifier, const drift::platform::NotificationChannel& channel);
    drift::platform::INotifications* Service() const;
};
