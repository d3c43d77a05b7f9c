#pragma once
// The desktop implementations: each works on this machine, some only in the minimal form its
// own file describes (docs/platform.md lists them).
#include "platform/Services.h"

#include <filesystem>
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
// Keeps its event log in `logFile`, uploads to "analytics_collector".
std::unique_ptr<IAnalytics> MakeDesktopAnalytics(MainThread& mainThread, IHttpClient& http,
                                                 const PlatformSettings& settings,
                                                 std::filesystem::path logFile);
std::unique_ptr<IAttribution> MakeDesktopAttribution(const PlatformSettings& settings);
// Fetches from "remote_config_url" and keeps its cache in `cacheFile`.
std::unique_ptr<IRemoteConfig> MakeDesktopRemoteConfig(MainThread& mainThread, IHttpClient& http,
                                                       const PlatformSettings& settings,
                                                       std::filesystem::path cacheFile);
// Keeps channels and reminders in `file`; shows due ones through libnotify.
std::unique_ptr<INotifications> MakeDesktopNotifications(MainThread& mainThread,
                                                         std::filesystem::path file);
std::unique_ptr<IGameServices> MakeDesktopGameServices(MainThread& mainThread,
                                                       const PlatformSettings& settings);
std::unique_ptr<IStore> MakeDesktopStore(MainThread& mainThread, IUrlOpener& urls,
                                         const PlatformSettings& settings);
std::unique_ptr<IUrlOpener> MakeDesktopUrlOpener();
std::unique_ptr<IInstalledApps> MakeDesktopInstalledApps(const PlatformSettings& settings);
std::unique_ptr<INetworkStatus> MakeDesktopNetworkStatus(const PlatformSettings& settings);
// Video through FFmpeg; addresses are downloaded through `http`.
std::unique_ptr<IVideoPlayers> MakeDesktopVideoPlayers(MainThread& mainThread, IHttpClient& http);
std::unique_ptr<IHttpClient> MakeDesktopHttpClient(const PlatformSettings& settings);

} // namespace drift::platform
