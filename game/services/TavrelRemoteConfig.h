#pragma once
// The game's remote tuning values. Start-up (InitRemoteValues, called by the game services once
// the analytics platform is usable) hands the service an empty set of in-app defaults; once the
// service has taken them, reads answer from its active values. FetchData fetches with a cache
// expiration of 3 hours and activates what arrived. Completions run on the main thread.
//
// Every read names its own default, which it answers until start-up has finished, for a key the
// service does not hold, and for a value that is not of the asked type (a number that does not
// parse: "abc" for an int reads as the default, never as 0). Values are read at every call, so a
// value activated during a run counts from the next read.
//
// The start-up state (isInit, InitSuccess) lives for one run in the game services object.
#include <chrono>
#include <string>

class TavrelRemoteConfig {
public:
    static constexpr std::chrono::hours kCacheExpiration{3};

    static void InitRemoteValues();
    static void FetchData();
    static bool isInit();
    static bool InitSuccess();

    static std::string GetStringConfig(const std::string& key, const std::string& defaultValue);
    static bool GetBoolConfig(const std::string& key, bool defaultValue);
    static float GetFloatConfig(const std::string& key, float defaultValue);
    static int GetIntConfig(const std::string& key, int defaultValue);
};
