/*
 * Reads tuning values from the platform's remote configuration service and falls back to the
 * caller's default when no usable value is there. The getters go through Holding, which checks
 * start-up, service and key in that order. FetchData runs apart from the reads, and its
 * completion, OnFetchEnded, activates what arrived. The start-up flags sit on the GameService
 * object, so without one the getters answer their defaults.
 */
#include "game/services/TavrelRemoteConfig.h"

#include "engine/core/Log.h"
#include "game/core/GameContext.h"
#include "game/services/GameService.h"
#include "platform/Services.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <optional>

namespace {

using drift::platform::FetchFailureReason;
using drift::platform::LastFetchStatus;
using drift::platform::TaskOutcome;

drift::platform::IRemoteConfig* Config() {
    GameContext* context = GameContext::Current();
    return context ? context->services.remoteConfig.get() : nullptr;
}

// The service, when reads may use it and it holds the key.
drift::platform::IRemoteConfig* Holding(const std::string& key) {
    if (!TavrelRemoteConfig::InitSuccess()) return nullptr;
    drift::platform::IRemoteConfig* config = Config();
    if (!config) return nullptr;
    // An absent key ends here, so the getters answer the caller's default instead of whatever the
    // service returns for an unknown key.
    const auto keys = config->Keys();
    return std::find(keys.begin(), keys.end(), key) != keys.end() ? config : nullptr;
}

// Accepts only text that is a number from its first to its last character: "12" gives 12, while
// "12abc", "1.5" as an int, " 7" with its leading space, an empty text and "3000000000", too large
// for a 32-bit int, give no value.
template <class T> std::optional<T> ParseWhole(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    // from_chars accepts "inf" and "nan" for floating-point types; with nan as a limit, a <
    // comparison would be false for whatever value is tested.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// The default is answered at three points: no service holding the key, no text for it, or text
// that ParseWhole refuses.
template <class T> T GetNumber(const std::string& key, T defaultValue) {
    auto* config = Holding(key);
    auto text = config ? config->GetString(key) : std::nullopt;
    if (!text) return defaultValue;
    return ParseWhole<T>(*text).value_or(defaultValue);
}

std::string TimeText(std::chrono::system_clock::time_point t) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&seconds, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return buffer;
}

void OnFetchEnded(TaskOutcome outcome) {
    drift::platform::IRemoteConfig* config = Config();
    GameService* owner = GameService::Instance();
    if (!config || !owner) return;
    switch (outcome) {
    case TaskOutcome::Cancelled:
        drift::Log::Info("Remote configuration: fetch cancelled");
        break;
    case TaskOutcome::Failed:
        drift::Log::Info("Remote configuration: fetch failed");
        break;
    case TaskOutcome::Completed:
        drift::Log::Info("Remote configuration: fetch completed");
        break;
    }
    // The outcome above is only logged; the next step is decided by the service's own record of
    // its last fetch.
    const drift::platform::FetchInfo info = config->Info();
    switch (info.lastFetchStatus) {
    case LastFetchStatus::Success:
        // fetchTime is copied into the completion because info is a local that may be gone when
        // activation ends.
        config->Activate({*owner, [fetchTime = info.fetchTime](TaskOutcome) {
                              drift::Log::Info("Remote configuration activated, fetched {}",
                                               TimeText(fetchTime));
                          }});
        break;
    case LastFetchStatus::Failure:
        if (info.failureReason == FetchFailureReason::Throttled)
            drift::Log::Info("Remote configuration: fetches throttled until {}",
                             TimeText(info.throttledEndTime));
        else
            drift::Log::Info("Remote configuration: the last fetch failed");
        break;
    case LastFetchStatus::Pending:
        drift::Log::Info("Remote configuration: the fetch is still pending");
        break;
    case LastFetchStatus::NoFetchYet:
        break;
    }
}

} // namespace

bool TavrelRemoteConfig::isInit() {
    GameService* services = GameService::Instance();
    return services && services->remoteConfigIsInit;
}

bool TavrelRemoteConfig::InitSuccess() {
    GameService* services = GameService::Instance();
    return services && services->remoteConfigInitSuccess;
}

void TavrelRemoteConfig::InitRemoteValues() {
    GameService* owner = GameService::Instance();
    drift::platform::IRemoteConfig* config = Config();
    if (!owner || !config || owner->remoteConfigIsInit) return;
    // Set before the request, so a second call during start-up does not hand over the defaults
    // again. Reads wait for the other flag, which the completion sets.
    owner->remoteConfigIsInit = true;
    config->SetDefaults({},
                        {*owner, [owner](TaskOutcome) { owner->remoteConfigInitSuccess = true; }});
}

void TavrelRemoteConfig::FetchData() {
    GameService* owner = GameService::Instance();
    drift::platform::IRemoteConfig* config = Config();
    if (!owner || !config) return;
    config->Fetch(kCacheExpiration, {*owner, [](TaskOutcome outcome) { OnFetchEnded(outcome); }});
}

std::string TavrelRemoteConfig::GetStringConfig(const std::string& key,
                                                const std::string& defaultValue) {
    auto* config = Holding(key);
    return config ? config->GetString(key).value_or(defaultValue) : defaultValue;
}

bool TavrelRemoteConfig::GetBoolConfig(const std::string& key, bool defaultValue) {
    // The service converts a bool itself; only numbers go through ParseWhole.
    auto* config = Holding(key);
    return config ? config->GetBool(key).value_or(defaultValue) : defaultValue;
}

float TavrelRemoteConfig::GetFloatConfig(const std::string& key, float defaultValue) {
    return GetNumber<float>(key, defaultValue);
}

int TavrelRemoteConfig::GetIntConfig(const std::string& key, int defaultValue) {
    return GetNumber<int>(key, defaultValue);
}
