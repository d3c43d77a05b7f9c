#pragma once
// Typed reads of the remote configuration, each with the default its call site names: a key the
// service does not hold, or a value that is not of the asked type, reads as the default. Values
// are read at every call, so a value activated during a run counts from the next read.
//
// The start-up (in-app defaults, the fetch and its activation, the readiness flag) comes with the
// game services; until then the reads answer from what the service holds, which on the desktop
// is nothing, so every read gives its default.
#include <string>

class TavrelRemoteConfig {
public:
    static std::string GetStringConfig(const std::string& key, const std::string& defaultValue);
    static bool GetBoolConfig(const std::string& key, bool defaultValue);
    static float GetFloatConfig(const std::string& key, float defaultValue);
    static int GetIntConfig(const std::string& key, int defaultValue);
};
