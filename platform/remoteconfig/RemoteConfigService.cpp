#include "platform/remoteconfig/RemoteConfigService.h"

#include "platform/MainThread.h"

#include <algorithm>
#include <cctype>

namespace drift::platform {

std::optional<bool> ParseRemoteBool(const std::string& text) {
    std::string v = text;
    std::transform(v.begin(), v.end(), v.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* yes : {"1", "true", "t", "yes", "y", "on"})
        if (v == yes) return true;
    for (const char* no : {"0", "false", "f", "no", "n", "off", ""})
        if (v == no) return false;
    return std::nullopt;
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
    if (done) mainThread_.Post([done = std::move(done), outcome] { done(outcome); });
}

} // namespace drift::platform
