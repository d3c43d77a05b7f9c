#pragma once
// The analytics service (named events with typed parameters, user properties) and the
// attribution service (a few advert events as text maps, and the device id the advert SDK is
// given). Account keys and application ids are settings of the implementation.
#include <chrono>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace drift::platform {

struct AnalyticsParam {
    std::string name;
    std::variant<std::string, long long, double> value;
};
// "name=value" for logs and tests.
std::string ToString(const AnalyticsParam& param);

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) = 0;
    virtual void SetUserProperty(const std::string& key, const std::string& value) = 0;
    virtual void SetCollectionEnabled(bool enabled) = 0;
    virtual void SetSessionTimeout(std::chrono::seconds timeout) = 0;
    // The player's advert consent: whether data may be used for personalised adverts.
    virtual void SetAdPersonalization(bool granted) = 0;
};

class IAttribution {
public:
    virtual ~IAttribution() = default;
    // Starts the service with the configured developer key and application id.
    virtual void Start() = 0;
    virtual void SendEvent(const std::string& name,
                           const std::map<std::string, std::string>& values) = 0;
    virtual std::string DeviceId() const = 0;
};

} // namespace drift::platform
