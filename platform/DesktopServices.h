#pragma once
// The desktop implementations: each works on this machine, some only in the minimal form its
// own file describes (docs/platform.md lists them).
#include "platform/Services.h"

#include <memory>

namespace drift::platform {

std::unique_ptr<Services> MakeDesktopServices(PlatformSettings settings);

// The two advert SDKs on one simulated network, which shows one full-screen advert at a time.
struct DesktopAdverts {
    std::unique_ptr<IAdMediation> mediation;
    std::unique_ptr<IAppOpenAds> appOpen;
};
DesktopAdverts MakeDesktopAdverts(MainThread& mainThread, const PlatformSettings& settings);

// One service at a time, for tests of a single desktop implementation.
std::unique_ptr<IAdMediation> MakeDesktopAdMediation(MainThread& mainThread,
                                                     const PlatformSettings& settings);
std::unique_ptr<IAppOpenAds> MakeDesktopAppOpenAds(MainThread& mainThread,
                                                   const PlatformSettings& settings);
std::unique_ptr<IAnalytics> MakeDesktopAnalytics();
std::unique_ptr<IAttribution> MakeDesktopAttribution(const PlatformSettings& settings);
std::unique_ptr<IRemoteConfig> MakeDesktopRemoteConfig(MainThread& mainThread);
std::unique_ptr<INotifications> MakeDesktopNotifications();
std::unique_ptr<IGameServices> MakeDesktopGameServices(MainThread& mainThread);
std::unique_ptr<IStore> MakeDesktopStore(MainThread& mainThread, IUrlOpener& urls,
                                         const PlatformSettings& settings);
std::unique_ptr<IUrlOpener> MakeDesktopUrlOpener();
std::unique_ptr<IInstalledApps> MakeDesktopInstalledApps(const PlatformSettings& settings);
std::unique_ptr<INetworkStatus> MakeDesktopNetworkStatus(const PlatformSettings& settings);
// Video through FFmpeg; addresses are downloaded through `http`.
std::unique_ptr<IVideoPlayers> MakeDesktopVideoPlayers(MainThread& mainThread, IHttpClient& http);
std::unique_ptr<IHttpClient> MakeDesktopHttpClient(const PlatformSettings& settings);

} // namespace drift::platform
