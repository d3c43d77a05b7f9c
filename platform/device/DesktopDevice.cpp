// The desktop's device answers: addresses open in the browser through the engine's opener
// (http and https only); installed apps and the network state come from the settings
// ("installed_apps", "offline", or "ads" set to offline).
#include "engine/ui/Application.h"
#include "platform/DesktopServices.h"
#include "platform/PlatformSettings.h"

#include <set>

namespace drift::platform {

namespace {

class DesktopUrlOpener final : public IUrlOpener {
public:
    bool Open(const std::string& url) override { return Application::OpenURL(url); }
};

class DesktopInstalledApps final : public IInstalledApps {
public:
    explicit DesktopInstalledApps(std::vector<std::string> packages)
        : packages_(packages.begin(), packages.end()) {}
    bool IsInstalled(const std::string& packageId) override {
        return packages_.count(packageId) > 0;
    }

private:
    std::set<std::string> packages_;
};

class DesktopNetworkStatus final : public INetworkStatus {
public:
    explicit DesktopNetworkStatus(bool offline) : offline_(offline) {}
    bool IsReachable() const override { return !offline_; }

private:
    bool offline_;
};

} // namespace

std::unique_ptr<IUrlOpener> MakeDesktopUrlOpener() {
    return std::make_unique<DesktopUrlOpener>();
}

std::unique_ptr<IInstalledApps> MakeDesktopInstalledApps(const PlatformSettings& settings) {
    return std::make_unique<DesktopInstalledApps>(settings.GetList("installed_apps"));
}

std::unique_ptr<INetworkStatus> MakeDesktopNetworkStatus(const PlatformSettings& settings) {
    // The advert network's "offline" mode is the whole device being offline.
    return std::make_unique<DesktopNetworkStatus>(settings.GetBool("offline") ||
                                                  settings.Get("ads") == "offline");
}

} // namespace drift::platform
