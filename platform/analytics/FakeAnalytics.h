/*
 * Test doubles that keep what they are told in public fields and send nothing. Each override
 * writes straight to its field, so a test drives the code through the interface and then reads the
 * field. Nothing is reset between calls, so one object per test keeps the records apart.
 */
#pragma once
// Analytics and attribution that record what the game sent, for tests.
#include "platform/analytics/AnalyticsServices.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace drift::platform {

class FakeAnalytics final : public IAnalytics {
public:
    struct Event {
        std::string name;
        std::vector<AnalyticsParam> params;
    };
    std::vector<Event> events;
    std::map<std::string, std::string> userProperties;
    // Recorded only: LogEvent adds events whether this is true or false, so a test of consent has
    // to check the flag itself.
    bool collectionEnabled = false;
    std::chrono::seconds sessionTimeout{0};
    // Empty until SetAdPersonalization is called, which tells a choice never passed on from one
    // passed on as false.
    std::optional<bool> adPersonalization;

    // Event names in the order they were sent.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Event& e : events)
            names.push_back(e.name);
        return names;
    }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [&](const Event& e) { return e.name == name; }));
    }

    void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) override {
        events.push_back({name, params});
    }
    void SetUserProperty(const std::string& key, const std::string& value) override {
        // A repeated key keeps just its last value.
        userProperties[key] = value;
    }
    void SetCollectionEnabled(bool enabled) override { collectionEnabled = enabled; }
    void SetSessionTimeout(std::chrono::seconds timeout) override { sessionTimeout = timeout; }
    void SetAdPersonalization(bool granted) override { adPersonalization = granted; }
};

class FakeAttribution final : public IAttribution {
public:
    struct Event {
        std::string name;
        std::map<std::string, std::string> values;
    };
    std::vector<Event> events;
    // SendEvent does not look at this, so events sent before Start are recorded too.
    bool started = false;
    std::string deviceId = "fake-device";

    void Start() override { started = true; }
    void SendEvent(const std::string& name,
                   const std::map<std::string, std::string>& values) override {
        events.push_back({name, values});
    }
    std::string DeviceId() const override { return deviceId; }
};

} // namespace drift::platform
