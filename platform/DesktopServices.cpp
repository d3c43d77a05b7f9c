/*
 * Builds the desktop set of services: the settings move in first, then each desktop implementation
 * is made and stored in its slot, with the ones that others borrow made before their borrowers.
 */
#include "platform/DesktopServices.h"

#include "engine/core/Files.h"

namespace drift::platform {

std::unique_ptr<Services> MakeDesktopServices(PlatformSettings settings) {
    auto services = std::make_unique<Services>();
    services->settings = std::move(settings);
    // Refers to the stored settings because the parameter has just been moved from. The Services
    // object sits on the heap, so this reference stays good when the pointer to it is returned.
    const PlatformSettings& s = services->settings;
    MainThread& mainThread = *services->mainThread;
    // First: the services that reach a server use it.
    services->http = MakeDesktopHttpClient(s);
    DesktopAdverts adverts = MakeDesktopAdverts(mainThread, s);
    services->ads = std::move(adverts.mediation);
    services->appOpenAds = std::move(adverts.appOpen);
    services->analytics =
        MakeDesktopAnalytics(mainThread, *services->http, s, Files::DataFolder() / "analytics.db");
    services->attribution = MakeDesktopAttribution(s);
    services->remoteConfig = MakeDesktopRemoteConfig(mainThread, *services->http, s,
                                                     Files::DataFolder() / "remote_config.json");
    services->notifications =
        MakeDesktopNotifications(mainThread, Files::DataFolder() / "reminders.json");
    services->gameServices = MakeDesktopGameServices(mainThread, s);
    services->urls = MakeDesktopUrlOpener();
    // The URL opener must already be in its slot, as it is dereferenced here.
    services->store = MakeDesktopStore(mainThread, *services->urls, s);
    services->installedApps = MakeDesktopInstalledApps(s);
    services->network = MakeDesktopNetworkStatus(s);
    services->video = MakeDesktopVideoPlayers(mainThread, *services->http);
    return services;
}

} // namespace drift::platform
