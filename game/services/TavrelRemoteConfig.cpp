#include "game/services/TavrelRemoteConfig.h"

#include "game/core/GameContext.h"
#include "platform/Services.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

drift::platform::IRemoteConfig* Service(const std::string& key) {
    GameContext* context = GameContext::Current();
    if (!context) return nullptr;
    drift::platform::IRemoteConfig* config = context->services.remoteConfig.get();
    const auto keys = config->Keys();
    return std::find(keys.begin(), keys.end(), key) != keys.end() ? config : nullptr;
}

template <class T> std::optional<T> ParseWhole(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return std::nullopt;
    return value;
}

template <class T> T GetNumber(const std::string& key, T defaultValue) {
    auto* config = Service(key);
    auto text = config ? config->GetString(key) : std::nullopt;
    if (!text) return defaultValue;
    return ParseWhole<T>(*text).value_or(defaultValue);
}

} // namespace

std::string TavrelRemoteConfig::GetStringConfig(const std::string& key,
                                                const std::string& defaultValue) {
    auto* config = Service(key);
    return config ? config->GetString(key).value_or(defaultValue) : defaultValue;
}

bool TavrelRemoteConfig::GetBoolConfig(const std::string& key, bool defaultValue) {
    auto* config = Service(key);
    return config ? config->GetBool(key).value_or(defaultValue) : defaultValue;
}

float TavrelRemoteConfig::GetFloatConfig(const std::string& key, float defaultValue) {
    return GetNumber<float>(key, defaultValue);
}

int TavrelRemoteConfig::GetIntConfig(const std::string& key, int defaultValue) {
    return GetNumber<int>(key, defaultValue);
}
