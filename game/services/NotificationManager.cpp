/*
 * Schedules the game's two local reminders through the platform's notification service. Start
 * fills in the texts, subscribes to wheel spins, registers both channels and sends the open-app
 * reminder. Both public calls end in Send, where the service's status for the stored id decides
 * between updating, cancelling and sending. Without a service nothing is scheduled.
 */
#include "game/services/NotificationManager.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "game/core/GameContext.h"
#include "game/core/GameEvents.h"
#include "game/data/DataTableLoader.h"
#include "game/data/PlayerDataManager.h"
#include "platform/Services.h"

#include <random>

namespace {

using drift::platform::NotificationStatus;

// Uniformly, from a generator of its own: a reminder scheduled at start-up leaves the game's
// shared random sequence (Random, seeded by tests and replays) as it would be without it.
const std::string& Pick(const std::vector<std::string>& list) {
    // Static because the caller gets a reference, which must stay valid after the return.
    static const std::string none;
    if (list.empty()) return none;
    static std::mt19937 generator{std::random_device{}()};
    // Both bounds are included: three texts give indexes 0 to 2. For an empty list size() - 1
    // would wrap round to a huge value, hence the early return above.
    std::uniform_int_distribution<std::size_t> index(0, list.size() - 1);
    return list[index(generator)];
}

} // namespace

drift::platform::INotifications* NotificationManager::Service() const {
    GameContext* context = GameContext::Current();
    return context ? context->services.notifications.get() : nullptr;
}

void NotificationManager::Start() {
    if (isDestroy) return;
    if (data.DictDataNoti.empty())
        if (auto* players = drift::FindObjectOfType<PlayerDataManager>(true))
            if (players->Tables()) data = players->Tables()->notification;
    // The lucky wheel's free spin schedules (or moves) the wheel's reminder.
    if (GameEvents* events = GameEvents::Current())
        events->wheelSpun.Subscribe(*this, [this](const WheelSpun& spin) {
            // A paid spin leaves a pending reminder as it is.
            if (spin.isFree) SendNotiLuckyWheel();
        });
    drift::platform::INotifications* service = Service();
    if (!service) return;
    // The channels come before SendNotiOpenApp, whose reminder names one of them by id.
    service->RegisterChannel(luckyChanel);
    service->RegisterChannel(openAppChanel);
    SendNotiOpenApp();
}

void NotificationManager::SendNotiLuckyWheel() {
    Send(TypeNoti::Spin, identifierSpin, luckyChanel);
}

void NotificationManager::SendNotiOpenApp() {
    Send(TypeNoti::Open_App, identifierOpenApp, openAppChanel);
}

void NotificationManager::Send(TypeNoti type, int& identifier,
                               const drift::platform::NotificationChannel& channel) {
    drift::platform::INotifications* service = Service();
    if (!service) return;
    const DataNoti* texts = data.Get(type);
    if (!texts) texts = data.Get(type == TypeNoti::Spin ? TypeNoti::Open_App : TypeNoti::Spin);
    if (!texts) {
        drift::Log::Warn("No notification texts for the {} reminder", drift::EnumName(type));
        return;
    }
    drift::platform::Notification reminder;
    // Title and text are drawn separately, so a title can appear with any text of the same entry.
    reminder.title = Pick(texts->ListTitles);
    reminder.text = Pick(texts->ListContents);
    reminder.smallIcon = "icon_small";
    reminder.largeIcon = "icon_large";
    reminder.fireTime = drift::WallClock::Now() + kDelay;

    // Only Unknown changes the id, through the reference to the member. An update keeps the id and
    // replaces texts and time: free spins at 10:00 and 15:00 leave one reminder, due at 15:00 the
    // next day.
    switch (service->Status(identifier)) {
    case NotificationStatus::Scheduled:
        service->Update(identifier, reminder, channel.id);
        break;
    case NotificationStatus::Delivered:
        service->Cancel(identifier);
        break;
    case NotificationStatus::Unknown:
        identifier = service->Send(reminder, channel.id);
        break;
    case NotificationStatus::Unavailable:
        break;
    }
}
