#include "game/services/Analytics.h"

#include "engine/core/Settings.h"
#include "game/core/GameContext.h"
#include "platform/Services.h"

#include <fmt/format.h>

namespace {

drift::platform::IAnalytics* Service() {
    GameContext* context = GameContext::Current();
    return context ? context->services.analytics.get() : nullptr;
}

void Send(const std::string& name, std::vector<drift::platform::AnalyticsParam> params = {}) {
    if (auto* analytics = Service()) analytics->LogEvent(name, params);
}

constexpr const char* kFirstJoystickKey = "first_use_joystik";

} // namespace

std::string Analytics::LevelEventName(const std::string& prefix, int level) {
    return fmt::format("{}{:03}", prefix, level);
}

void Analytics::SetUserProperty(const std::string& key, const std::string& value) {
    if (auto* analytics = Service()) analytics->SetUserProperty(key, value);
}

void Analytics::LogTapToPlay() {
    Send("tap_to_play");
}

void Analytics::LogFirstLogJoystick() {
    if (!Service()) return;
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

void AnalyticsReporter::Awake() {
    GameEvents* events = GameEvents::Current();
    if (!events) return;
    events->levelStarted.Subscribe(*this, [](const LevelStarted&) { Analytics::LogTapToPlay(); });
    events->levelEnded.Subscribe(*this, [](const LevelEnded& e) {
        if (e.result == LevelResult::Win) Analytics::LogEndGameWin(e.level);
        if (e.result == LevelResult::Lose) Analytics::LogEndGameLose(e.level);
    });
}
