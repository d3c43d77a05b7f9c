#pragma once
// Time texts and the new-day test.
#include "engine/core/Clock.h"

#include <optional>
#include <string>

class Helper {
public:
    using time_point = drift::WallClock::time_point;

    // "05:09", or "05M 09S" with isSpaceSpecial. Negative values show as 00.
    static std::string FormatTime(int minute, int second, bool isSpaceSpecial = false);
    // "02:05", or "02H 05M" with isSpaceSpecial.
    static std::string FormatTimeIgnoreSecond(int hour, int minute, bool isSpaceSpecial = false);

    // True when the text is empty or unreadable, or names a local calendar day before today.
    // isUnbiasedTime is accepted for the callers' sake and changes nothing.
    static bool CheckNewDay(const std::string& stringTimeCheck, bool isUnbiasedTime = false);

    // The stored form of a moment: local date and time "YYYY-MM-DD HH:MM:SS".
    static std::string DateTimeToText(time_point t);
    static std::string NowText();
    // The moment a stored text names; empty for an empty text, and for an unreadable one
    // (with a warning), so both read as "no time stored".
    static std::optional<time_point> ParseDateTime(const std::string& text);
    // Whole seconds from the stored moment to now (negative when the clock was set back);
    // empty when no time is stored.
    static std::optional<long long> SecondsSince(const std::string& text);
};
