/*
 * Answers the current wall time from one mutex-guarded state: either a fixed moment or the system
 * clock plus an offset. A fixed moment stands still until it is advanced and hides the offset
 * without clearing it; only the return to the system clock drops both.
 */
#include "engine/core/Clock.h"

#include <ctime>
#include <mutex>
#include <optional>

namespace drift {
namespace {

struct ClockState {
    std::mutex mutex;
    std::optional<WallClock::time_point> fixed;
    // Advance while running from the system clock shifts it (a debug "skip ahead").
    std::chrono::system_clock::duration offset{};
};

ClockState& State() {
    static ClockState state;
    return state;
}

} // namespace

WallClock::time_point WallClock::Now() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.fixed) return *s.fixed;
    return std::chrono::system_clock::now() + s.offset;
}

long WallClock::LocalDay(time_point t) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm counts years from 1900 and months from 0, so both are shifted before the date becomes a
    // day number. Any hour of 2 January 1970, local time, gives 1.
    const std::chrono::year_month_day date{std::chrono::year{local.tm_year + 1900},
                                           std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                           std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
    return static_cast<long>(std::chrono::sys_days{date}.time_since_epoch().count());
}

void WallClock::Set(time_point t) {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    s.fixed = t;
}

void WallClock::Advance(std::chrono::seconds by) {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.fixed)
        *s.fixed += by;
    else
        s.offset += by;
}

void WallClock::UseSystem() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    s.fixed.reset();
    s.offset = {};
}

} // namespace drift
