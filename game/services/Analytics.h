#pragma once
// The game's entry point to the analytics service: the complete list of the events it sends.
// AnalyticsReporter turns game events (a level started or ended) into these calls.
//
// The readiness gate of the game services (nothing is sent until the analytics platform has
// started) is not part of this build yet: every call goes to the service at once.
#include "engine/core/Object.h"

#include <string>

class Analytics {
public:
    static void SetUserProperty(const std::string& key, const std::string& value);
    static void LogTapToPlay();
    // Once per installation: the first footstep ever (the stored flag "first_use_joystik").
    static void LogFirstLogJoystick();
    static void LogEndGameWin(int lvl);
    static void LogEndGameLose(int lvl);
    static void LogEventByName(const std::string& name);
    // "event_watch_video" with "watch_video" = the rewarded video's placement.
    static void LogEventWatchVideo(const std::string& name);

    // "level_win_007", "level_lose_1234": the level with at least three digits.
    static std::string LevelEventName(const std::string& prefix, int level);
};

// Subscribes analytics to the game events when it is created.
class AnalyticsReporter : public drift::Behaviour {
public:
    void Awake() override;
};
