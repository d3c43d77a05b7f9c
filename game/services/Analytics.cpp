/*
 * Reports what happens in the game to the platform's analytics service. The Log functions build a
 * name and parameters and pass them to Send, which drops the event unless CanSend agrees at that
 * moment; nothing is queued for later. AnalyticsReporter connects this to the game by subscribing
 * to level and purchase events in Awake.
 */
#include "game/services/Analytics.h"

#include "engine/core/Settings.h"
#include "game/ads/AdConsent.h"
#include "game/core/GameContext.h"
#include "game/services/GameService.h"
#include "platform/Services.h"

#include <fmt/format.h>

namespace {

using drift::platform::AnalyticsParam;

drift::platform::IAnalytics* Service() {
    GameContext* context = GameContext::Current();
    return context ? context->services.analytics.get() : nullptr;
}

void Send(const std::string& name, std::vector<AnalyticsParam> params = {}) {
    if (!Analytics::CanSend()) return;
    if (auto* analytics = Service()) analytics->LogEvent(name, params);
}

// The level comes first and the extra parameters follow it, so a hint bought on level 7 carries
// level 7 and then paid_with.
void SendForLevel(const char* name, int level, std::vector<AnalyticsParam> more = {}) {
    std::vector<AnalyticsParam> params{{"level", static_cast<long long>(level)}};
    params.insert(params.end(), more.begin(), more.end());
    Send(name, std::move(params));
}

// Serves as both the event's name and the settings key, so changing its spelling would also forget
// that the event was already sent.
constexpr const char* kFirstJoystickKey = "first_use_joystik";

} // namespace

bool Analytics::HasConsent() {
    return AdConsent::IsPersonalised();
}

// Asked anew for each event, so a change of consent counts from the next one on. The service is
// checked as well as the flag, since it is missing while there is no game context.
bool Analytics::CanSend() {
    GameService* services = GameService::Instance();
    return services && services->AnalyticsInitialized && Service() && HasConsent();
}

// Pads the level to at least three digits: "level_win_" with 7 gives "level_win_007", and 1234 is
// kept whole.
std::string Analytics::LevelEventName(const std::string& prefix, int level) {
    return fmt::format("{}{:03}", prefix, level);
}

void Analytics::SetUserProperty(const std::string& key, const std::string& value) {
    GameService* services = GameService::Instance();
    if (!services || !services->AnalyticsInitialized) return;
    if (auto* analytics = Service()) analytics->SetUserProperty(key, value);
}

void Analytics::LogTapToPlay() {
    Send("tap_to_play");
}

void Analytics::LogFirstLogJoystick() {
    // Send drops events silently, so without this check the flag below could be set for an event
    // that never went out.
    if (!CanSend()) return;
    drift::Settings& settings = drift::Settings::Main();
    if (settings.GetInt(kFirstJoystickKey, 0) != 0) return;
    Send(kFirstJoystickKey);
    settings.SetInt(kFirstJoystickKey, 1);
}

void Analytics::LogEndGameWin(int lvl) {
    Send(LevelEventName("level_win_", lvl));
}

void Analytics::LogEndGameLose(int lvl) {
    Send(LevelEventName("level_lose_", lvl));
}

void Analytics::LogEventByName(const std::string& name) {
    Send(name);
}

void Analytics::LogEventWatchVideo(const std::string& name) {
    Send("event_watch_video", {{"watch_video", name}});
}

// One call reports both ad kinds, as two separate events.
void Analytics::LogRewardNoInternet() {
    Send("Monetize_reward_no_internet");
    Send("Monetize_interstitial_no_internet");
}

void Analytics::LogNoReward() {
    Send("Monetize_no_reward");
}

void Analytics::LogNoInterstitial() {
    Send("Monetize_no_interstitial");
}

void Analytics::LogNoRewardNoInterstitial() {
    Send("Monetize_no_reward_no_interstitial");
}

void Analytics::LogLevelStart(int lvl) {
    SendForLevel("level_start", lvl);
}

void Analytics::LogLevelReset(int lvl) {
    SendForLevel("level_reset", lvl);
}

void Analytics::LogHintBought(int lvl, const std::string& paidWith) {
    SendForLevel("level_hint", lvl, {{"paid_with", paidWith}});
}

void Analytics::LogSkipBought(int lvl, const std::string& paidWith) {
    SendForLevel("level_skip", lvl, {{"paid_with", paidWith}});
}

void AnalyticsReporter::Awake() {
    GameEvents* events = GameEvents::Current();
    // Without the event hub nothing is subscribed, and this method does not try again.
    if (!events) return;
    events->levelStarted.Subscribe(*this, [](const LevelStarted& e) {
        Analytics::LogTapToPlay();
        Analytics::LogLevelStart(e.level);
    });
    events->levelEnded.Subscribe(*this, [](const LevelEnded& e) {
        // A result other than Win or Lose sends nothing.
        if (e.result == LevelResult::Win) Analytics::LogEndGameWin(e.level);
        if (e.result == LevelResult::Lose) Analytics::LogEndGameLose(e.level);
    });
    events->levelReset.Subscribe(*this,
                                 [](const LevelReset& e) { Analytics::LogLevelReset(e.level); });
    events->helpBought.Subscribe(*this, [](const HelpBought& e) {
        // Whatever is not a hint is logged as a skip, so a further kind of help would need its own
        // branch here.
        if (e.kind == HelpBought::Kind::Hint)
            Analytics::LogHintBought(e.level, e.paidWith);
        else
            Analytics::LogSkipBought(e.level, e.paidWith);
    });
}
