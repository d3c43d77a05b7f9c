/*
 * Turns times into display text and moments into stored text and back. CheckNewDay and
 * SecondsSince both read their text through ParseDateTime, which accepts exactly the layout
 * DateTimeToText writes. Stored texts are in local time and carry no zone, so they are read back
 * in whatever zone the device has then.
 */
#include "game/core/Helper.h"

#include "engine/core/Log.h"

#include <chrono>
#include <ctime>

namespace {

std::string TwoDigits(int value) {
    if (value < 0) value = 0;
    return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

std::string FormatPair(int first, int second, bool isSpaceSpecial, const char* firstUnit,
                       const char* secondUnit) {
    if (isSpaceSpecial) return TwoDigits(first) + firstUnit + " " + TwoDigits(second) + secondUnit;
    return TwoDigits(first) + ":" + TwoDigits(second);
}

// Reads `count` digits at `pos`; -1 when any of them is not a digit.
int ReadDigits(const std::string& text, std::size_t pos, std::size_t count) {
    // There is no bounds check here: ParseDateTime calls this only after it has confirmed a length
    // of 19.
    int value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

std::string Helper::FormatTime(int minute, int second, bool isSpaceSpecial) {
    return FormatPair(minute, second, isSpaceSpecial, "M", "S");
}

std::string Helper::FormatTimeIgnoreSecond(int hour, int minute, bool isSpaceSpecial) {
    return FormatPair(hour, minute, isSpaceSpecial, "H", "M");
}

bool Helper::CheckNewDay(const std::string& stringTimeCheck, bool /*isUnbiasedTime*/) {
    auto stored = ParseDateTime(stringTimeCheck);
    if (!stored) return true;
    using drift::WallClock;
    // Calendar days are compared, not elapsed hours: 23:59 yesterday against 00:01 today gives 1,
    // a new day. A stored day after today gives a negative number and so false.
    return WallClock::LocalDay(WallClock::Now()) - WallClock::LocalDay(*stored) >= 1;
}

std::string Helper::DateTimeToText(time_point t) {
    // Floored first because to_time_t may round, which could name a second not yet reached.
    std::time_t seconds =
        std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(t));
    std::tm local{};
    localtime_r(&seconds, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return buffer;
}

std::string Helper::NowText() {
    return DateTimeToText(drift::WallClock::Now());
}

std::optional<Helper::time_point> Helper::ParseDateTime(const std::string& text) {
    if (text.empty()) return std::nullopt;
    auto unreadable = [&text]() -> std::optional<time_point> {
        drift::Log::Warn("Unreadable stored time \"{}\"; read as no time stored", text);
        return std::nullopt;
    };
    // YYYY-MM-DD HH:MM:SS
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':')
        return unreadable();
    int year = ReadDigits(text, 0, 4), month = ReadDigits(text, 5, 2), day = ReadDigits(text, 8, 2);
    int hour = ReadDigits(text, 11, 2), minute = ReadDigits(text, 14, 2);
    int second = ReadDigits(text, 17, 2);
    // A non-digit arrives as -1 and fails here. Month 0 or day 0 passes and is caught by
    // date.ok().
    if (year < 1970 || month < 0 || day < 0 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        return unreadable();
    std::chrono::year_month_day date{std::chrono::year{year},
                                     std::chrono::month{static_cast<unsigned>(month)},
                                     std::chrono::day{static_cast<unsigned>(day)}};
    // mktime would quietly turn 2023-02-30 into 2 March, so impossible dates are refused before it
    // runs.
    if (!date.ok()) return unreadable();

    std::tm local{};
    // tm counts years from 1900 and months from 0: 2024-03 becomes 124 and 2.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // -1 lets mktime work out whether daylight saving applied on that date.
    local.tm_isdst = -1;
    std::time_t seconds = std::mktime(&local);
    if (seconds == static_cast<std::time_t>(-1)) return unreadable();
    return std::chrono::system_clock::from_time_t(seconds);
}

std::optional<long long> Helper::SecondsSince(const std::string& text) {
    auto stored = ParseDateTime(text);
    if (!stored) return std::nullopt;
    // Floor rounds downwards on both sides of zero: 1.5 s gives 1, -0.5 s gives -1.
    return std::chrono::floor<std::chrono::seconds>(drift::WallClock::Now() - *stored).count();
}
