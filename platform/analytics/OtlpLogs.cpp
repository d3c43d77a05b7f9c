/*
 * Turns a batch of logged events into one JSON request body for a log collector. The first record
 * supplies the resource attributes for the whole batch, then each record becomes one log entry
 * with its own parameters as attributes. Values pass through AnyValue, which wraps them by JSON
 * type.
 */
#include "platform/analytics/OtlpLogs.h"

#include <nlohmann/json.hpp>

namespace drift::platform {

namespace {

using nlohmann::json;

constexpr int kSeverityInfo = 9;

// An OTLP AnyValue from a JSON value of the log's parameters or properties.
json AnyValue(const json& value) {
    if (value.is_boolean()) return {{"boolValue", value.get<bool>()}};
    // 64-bit integers are strings in OTLP's JSON.
    if (value.is_number_integer()) return {{"intValue", std::to_string(value.get<long long>())}};
    // Integers must be caught above, since is_number is true for them as well: 3 leaves as
    // intValue "3", 3.5 as doubleValue 3.5.
    if (value.is_number()) return {{"doubleValue", value.get<double>()}};
    if (value.is_string()) return {{"stringValue", value.get<std::string>()}};
    // Null, arrays and objects go out as their JSON text, so [1,2] becomes the string "[1,2]".
    return {{"stringValue", value.dump()}};
}

json Attribute(const std::string& key, const json& value) {
    return {{"key", key}, {"value", AnyValue(value)}};
}

json ObjectOrEmpty(const std::string& text) {
    // With exceptions off, bad text parses to a discarded value, which is not an object and so
    // gives the empty one.
    json parsed = json::parse(text, nullptr, false);
    return parsed.is_object() ? parsed : json::object();
}

} // namespace

std::string OtlpLogsRequest(const std::vector<EventRecord>& records) {
    json resource = json::array();
    resource.push_back(Attribute("service.name", "drift"));
    if (!records.empty()) {
        resource.push_back(Attribute("service.instance.id", records.front().install));
        // Held in a named value because items() only refers to the object it walks.
        const json properties = ObjectOrEmpty(records.front().userProperties);
        for (const auto& [key, value] : properties.items())
            resource.push_back(Attribute(key, value));
    }
    json logRecords = json::array();
    for (const EventRecord& r : records) {
        // Milliseconds to nanoseconds: 1700000000000 becomes "1700000000000000000".
        const std::string nanos = std::to_string(r.timeMs * 1000000LL);
        json attributes = json::array();
        attributes.push_back(Attribute("event.name", r.name));
        attributes.push_back(Attribute("session.id", r.session));
        attributes.push_back(Attribute("log.record.uid", r.install + "-" + std::to_string(r.id)));
        const json params = ObjectOrEmpty(r.params);
        for (const auto& [key, value] : params.items())
            attributes.push_back(Attribute(key, value));
        logRecords.push_back({{"timeUnixNano", nanos},
                              {"observedTimeUnixNano", nanos},
                              {"severityNumber", kSeverityInfo},
                              {"severityText", "INFO"},
                              {"body", {{"stringValue", r.name}}},
                              {"attributes", std::move(attributes)}});
    }
    // The lists are spelled json::array because nlohmann reads a brace list of string-first pairs
    // as an object.
    json request = {
        {"resourceLogs",
         json::array({{{"resource", {{"attributes", std::move(resource)}}},
                       {"scopeLogs", json::array({{{"scope", {{"name", "drift.analytics"}}},
                                                   {"logRecords", std::move(logRecords)}}})}}})}};
    return request.dump();
}

} // namespace drift::platform
