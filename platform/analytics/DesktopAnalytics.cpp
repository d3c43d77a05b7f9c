// The desktop's analytics and attribution write every event to the log. The local event log
// (an SQLite table) replaces this later.
#include "engine/core/Log.h"
#include "platform/DesktopServices.h"
#include "platform/PlatformSettings.h"

namespace drift::platform {

namespace {

class DesktopAnalytics final : public IAnalytics {
public:
    void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) override {
        std::string line = "Analytics event " + name;
        for (const AnalyticsParam& param : params)
            line += " " + ToString(param);
        Log::Info("{}", line);
    }
    void SetUserProperty(const std::string& key, const std::string& value) override {
        Log::Info("Analytics user property {}={}", key, value);
    }
    void SetCollectionEnabled(bool enabled) override {
        Log::Info("Analytics collection {}", enabled ? "on" : "off");
    }
    void SetSessionTimeout(std::chrono::seconds timeout) override {
        Log::Info("Analytics session time-out {} s", timeout.count());
    }
    void SetAdPersonalization(bool granted) override {
        Log::Info("Analytics advert personalisation {}", granted ? "granted" : "denied");
    }
};

class DesktopAttribution final : public IAttribution {
public:
    explicit DesktopAttribution(std::string deviceId) : deviceId_(std::move(deviceId)) {}
    void Start() override { Log::Info("Attribution started"); }
    void SendEvent(const std::string& name,
                   const std::map<std::string, std::string>& values) override {
        std::string line = "Attribution event " + name;
        for (const auto& [key, value] : values)
            line += " " + key + "=" + value;
        Log::Info("{}", line);
    }
    std::string DeviceId() const override { return deviceId_; }

private:
    std::string deviceId_;
};

} // namespace

std::unique_ptr<IAnalytics> MakeDesktopAnalytics() {
    return std::make_unique<DesktopAnalytics>();
}

std::unique_ptr<IAttribution> MakeDesktopAttribution(const PlatformSettings& settings) {
    return std::make_unique<DesktopAttribution>(settings.Get("device_id"));
}

} // namespace drift::platform
