#pragma once
// Shared wait objects for the timed routines, so a fixed wait is built once.
//   co_await Yielders::Get(0.5f);
#include "engine/core/Routine.h"

#include <map>

class Yielders {
public:
    // The shared wait for `seconds` rounded to 2 decimals (0.499 and 0.5 share one).
    static drift::WaitAwaiter& Get(float seconds);
    static drift::WaitAwaiter& EndOffFrame();
    static std::size_t Count() { return _timeInterval.size(); }

private:
    static std::map<float, drift::WaitAwaiter> _timeInterval;
    static drift::WaitAwaiter endOfFrame;
};
