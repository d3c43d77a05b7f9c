#pragma once
// Device answers for tests: opened addresses recorded (refused, as on a device, unless http or
// https), installed packages and the network state scripted.
#include "engine/ui/Application.h"
#include "platform/device/DeviceServices.h"

#include <set>
#include <string>
#include <vector>

namespace drift::platform {

class FakeUrlOpener final : public IUrlOpener {
public:
    std::vector<std::string> opened;
    bool Open(const std::string& url) override {
        if (!Application::IsOpenableURL(url)) return false;
        opened.push_back(url);
        return true;
    }
};

class FakeInstalledApps final : public IInstalledApps {
public:
    std::set<std::string> installed;
    std::vector<std::string> queries;
    bool IsInstalled(const std::string& packageId) override {
        queries.push_back(packageId);
        return installed.count(packageId) > 0;
    }
};

class FakeNetworkStatus final : public INetworkStatus {
public:
    bool reachable = true;
    bool IsReachable() const override { return reachable; }
};

} // namespace drift::platform
