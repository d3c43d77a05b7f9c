#pragma once
// The wall clock (dates of the wheel and the gift). Tests set it; the game only reads it.
#include <chrono>

namespace drift {

class WallClock {
public:
    using time_point = std::chrono::system_clock::time_point;
    static time_point Now();
    // Local calendar day number (days since the epoch in local time) for new-day tests.
    static long LocalDay(time_point t);
    // Fix the clock at a moment (tests), or let it run from the system clock again.
    static void Set(time_point t);
    static void Advance(std::chrono::seconds by);
    static void UseSystem();
};

} // namespace drift
