/*
 * Filters a configuration server's JSON answer down to a flat map of keys and texts, and answers
 * reads from the active values held in memory. Parsing drops nested values first; a loop then
 * checks what is left, turns it into text and logs what it left out. Boolean reads go through the
 * text read and then the boolean parser, so an absent key and an unreadable text give the same
 * empty result. Completions are posted to the main thread rather than called in place.
 */
#include "platform/remoteconfig/RemoteConfigService.h"

#include "platform/MainThread.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace drift::platform {

std::optional<bool> ParseRemoteBool(const std::string& text) {
    std::string v = text;
    // Taking the character as unsigned matters: std::tolower is undefined for negative values,
    // which bytes above 0x7f would be where char is signed.
    std::transform(v.begin(), v.end(), v.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The whole text must match, as nothing is trimmed: "Yes" reads as true, but "yes " with a
    // trailing space gives none.
    for (const char* yes : {"1", "true", "t", "yes", "y", "on"})
        if (v == yes) return true;
    for (const char* no : {"0", "false", "f", "no", "n", "off", ""})
        if (v == no) return false;
    return std::nullopt;
}

namespace {

constexpr std::size_t kMaxKeyBytes = 128;
constexpr std::size_t kMaxTextBytes = 4096;

bool IsCleanKey(const std::string& key) {
    if (key.empty() || key.size() > kMaxKeyBytes) return false;
    // Bytes from 0x80 up pass, so keys in UTF-8 are accepted. With a signed char they would
    // compare below 0x20 and be refused.
    return std::none_of(key.begin(), key.end(),
                        [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

} // namespace

std::optional<std::map<std::string, std::string>> ParseRemoteValues(std::string_view body,
                                                                    std::string& error) {
    // Set by the parse callback, since a value dropped there does not reach the loop below and
    // could not be reported from it.
    bool tooDeep = false;
    nlohmann::json root;
    try {
        // Nested values are dropped while parsing, so a hostile answer cannot build a deep tree.
        root = nlohmann::json::parse(
            body.begin(), body.end(),
            [&tooDeep](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
                using Event = nlohmann::json::parse_event_t;
                // The root starts at depth 0 and is kept. In {"a":{"b":1},"c":2} the inner object
                // starts at depth 1 and is dropped, leaving "c".
                if (depth >= 1 && (event == Event::object_start || event == Event::array_start)) {
                    tooDeep = true;
                    return false;
                }
                return true;
            });
    } catch (const nlohmann::json::exception& e) {
        error = std::string("not valid JSON: ") + e.what();
        return std::nullopt;
    }
    if (!root.is_object()) {
        error = "not a JSON object of keys and values";
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    std::vector<std::string> skipped;
    for (const auto& [key, value] : root.items()) {
        // Counts kept values, so skipped keys use up none of the limit. Once 256 are kept, a
        // further key adds one note and ends the loop.
        if (values.size() >= kMaxRemoteKeys) {
            skipped.push_back("keys past " + std::to_string(kMaxRemoteKeys));
            break;
        }
        if (!IsCleanKey(key)) {
            skipped.push_back("a key that is empty, too long or has a control character");
            continue;
        }
        std::string text;
        // A string is taken unquoted, while dump() would add quotes and escapes. The other kinds
        // use dump(): true becomes "true" and 1.50 becomes "1.5".
        if (value.is_string())
            text = value.get<std::string>();
        else if (value.is_boolean() || value.is_number())
            text = value.dump();
        else {
            skipped.push_back("\"" + key + "\" (not a text, number or boolean)");
            continue;
        }
        // An overlong text is left out whole, not cut: 4096 bytes pass, 4097 do not.
        if (text.size() > kMaxTextBytes) {
            skipped.push_back("\"" + key + "\" (longer than " + std::to_string(kMaxTextBytes) +
                              " bytes)");
            continue;
        }
        values.emplace(key, std::move(text));
    }
    if (tooDeep) skipped.push_back("values that are objects or lists");
    for (const std::string& what : skipped)
        Log::Warn("Remote configuration: left out {}", what);
    return values;
}

std::vector<std::string> InMemoryRemoteConfig::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : active_)
        keys.push_back(key);
    return keys;
}

std::optional<std::string> InMemoryRemoteConfig::GetString(const std::string& key) const {
    auto it = active_.find(key);
    if (it == active_.end()) return std::nullopt;
    return it->second;
}

std::optional<bool> InMemoryRemoteConfig::GetBool(const std::string& key) const {
    auto text = GetString(key);
    return text ? ParseRemoteBool(*text) : std::nullopt;
}

void InMemoryRemoteConfig::Finish(TaskDone done, TaskOutcome outcome) {
    // The callback is moved into the task, so it outlives this call. An empty one posts nothing.
    if (done) mainThread_.Post([done = std::move(done), outcome] { done(outcome); });
}

} // namespace drift::platform
