#pragma once
// Every outside service the game reaches, in one object. app/ builds it with the desktop
// implementations (DesktopServices.h), tests with scripted fakes (FakeServices.h); either hands
// it to the game's Install, and it must outlive the engine the game runs in.
//
// The implementations answer through `mainThread`, which the game delivers once a frame.
#include "platform/MainThread.h"
#include "platform/PlatformSettings.h"
#include "platform/ads/AdNetworks.h"
#include "platform/analytics/AnalyticsServices.h"
#include "platform/device/DeviceServices.h"
#include "platform/gameservices/GameServices.h"
#include "platform/http/HttpClient.h"
#include "platform/notifications/NotificationService.h"
#include "platform/remoteconfig/RemoteConfigService.h"
#include "platform/store/StoreService.h"
#include "platform/video/VideoPlayer.h"

#include <memory>

namespace drift::platform {

struct Services {
    // Declared first so that it is destroyed last: the services below may still post to it
    // while they shut down.
    std::unique_ptr<MainThread> mainThread = std::make_unique<MainThread>();
    PlatformSettings settings;
    // Before the services that talk to servers through it, so that it outlives them.
    std::unique_ptr<IHttpClient> http;

    std::unique_ptr<IAdMediation> ads;
    std::unique_ptr<IAppOpenAds> appOpenAds;
    std::unique_ptr<IAnalytics> analytics;
    std::unique_ptr<IAttribution> attribution;
    std::unique_ptr<IRemoteConfig> remoteConfig;
    std::unique_ptr<INotifications> notifications;
    std::unique_ptr<IGameServices> gameServices;
    std::unique_ptr<IUrlOpener> urls; // before the store, which opens its page through it
    std::unique_ptr<IStore> store;
    std::unique_ptr<IInstalledApps> installedApps;
    std::unique_ptr<INetworkStatus> network;
    std::unique_ptr<IVideoPlayers> video; // downloads through http, declared first

    // Throws std::logic_error naming the first empty slot.
    void CheckComplete() const;
};

} // namespace drift::platform
