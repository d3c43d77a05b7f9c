#include "platform/DesktopServices.h"

namespace drift::platform {

std::unique_ptr<Services> MakeDesktopServices(PlatformSettings settings) {
    auto services = std::make_unique<Services>();
    services->settings = std::move(settings);
    const PlatformSettings& s = services->settings;
    MainThread& mainThread = *services->mainThread;
    DesktopAdverts adverts = MakeDesktopAdverts(mainThread, s);
    services->ads = std::move(adverts.mediation);
    services->appOpenAds = std::move(adverts.appOpen);
    services->analytics = MakeDesktopAnalytics();
    services->attribution = MakeDesktopAttribution(s);
    services->remoteConfig = MakeDesktopRemoteConfig(mainThread);
    services->notifications = MakeDesktopNotifications();
    services->gameServices = MakeDesktopGameServices(mainThread);
    services->urls = MakeDesktopUrlOpener();
    services->store = MakeDesktopStore(mainThread, *services->urls, s);
    services->installedApps = MakeDesktopInstalledApps(s);
    services->network = MakeDesktopNetworkStatus(s);
    services->http = MakeDesktopHttpClient(s);
    services->video = MakeDesktopVideoPlayers(mainThread, *services->http);
    return services;
}

} // namespace drift::platform
