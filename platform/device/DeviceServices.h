#pragma once
// Small questions to the device: opening an address in the system, whether an app is installed,
// whether there is a network connection.
#include <string>

namespace drift::platform {

class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    // Only http and https addresses are opened; false for anything else or when it failed.
    virtual bool Open(const std::string& url) = 0;
};

class IInstalledApps {
public:
    virtual ~IInstalledApps() = default;
    // True when the package manager has a launch intent for the package; false when it has
    // none or the query fails.
    virtual bool IsInstalled(const std::string& packageId) = 0;
};

class INetworkStatus {
public:
    virtual ~INetworkStatus() = default;
    virtual bool IsReachable() const = 0;
};

} // namespace drift::platform
