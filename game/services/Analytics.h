#pragma once
// The game's entry point to the analytics service: one call per event the game sends.
//
// Nothing is sent (and nothing queued) until the game services have started analytics
// (GameService::AnalyticsInitialized), nor while the player has not given consent (HasConsent).
// AnalyticsReporter turns the typed game events into these calls; screens call the monetisation
// ones directly. docs/services.md lists which screen sends which event.
#include "engine/core/Object.h"

#include <string>

class Analytics {
public:
    // The one place analytics reads the player's consent (the advert consent popup's answer,
    // AdConsent): events pass only after the player said yes.
    static bool HasConsent();
    // The game services have started analytics and the player consents.
    static bool CanSend();

    static void SetUserProperty(const std::string& key, const std::string& value);
    static void LogTapToPlay();
    // Once per installation: the first footstep ever (the stored flag "first_use_joystik"),
    // at the first one after analytics is ready.
    static void LogFirstLogJoystick();
    static void LogEndGameWin(int lvl);
    static void LogEndGameLose(int lvl);
    static void LogEventByName(const std::string& name);
    // "event_watch_video" with "watch_video" = the rewarded video's placement.
    static void LogEventWatchVideo(const std::string& name);

    // The monetisation events of a rewarded request that cannot be served.
    // "Monetize_reward_no_internet" then "Monetize_interstitial_no_internet".
    static void LogRewardNoInternet();
    // "Monetize_no_reward".
    static void LogNoReward();
    // "Monetize_no_interstitial".
    static void LogNoInterstitial();
    // "Monetize_no_reward_no_interstitial".
    static void LogNoRewardNoInterstitial();

    // The level funnel, for the makers' events report (drift-events): which level a start,
    // a reset, a hint or a skip belongs to. `paidWith` is "coin" or "video".
    static void LogLevelStart(int lvl);
    static void LogLevelReset(int lvl);
    static void LogHintBought(int lvl, const std::string& paidWith);
    static void LogSkipBought(int lvl, const std::string& paidWith);

    // "level_win_007", "level_lose_1234": the level with at least three digits.
    static std::string LevelEventName(const std::string& prefix, int level);
};

// Turns the typed game events into analytics events: a level started ("tap_to_play" and
// "level_start"), ended ("level_win_007", "level_lose_007"), was reset, or got a hint or a skip.
class AnalyticsReporter : public drift::Behaviour {
public:
    void Awake() override;
};
