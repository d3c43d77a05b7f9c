/*
 * Caches one wait object per rounded duration and hands out references to it.
 */
#include "game/core/Yielders.h"

#include <cmath>

std::map<float, drift::WaitAwaiter> Yielders::_timeInterval;
drift::WaitAwaiter Yielders::endOfFrame = drift::WaitForEndOfFrame();

drift::WaitAwaiter& Yielders::Get(float seconds) {
    const float rounded = std::round(seconds * 100.0f) / 100.0f;
    auto it = _timeInterval.find(rounded);
    // Inserting into a std::map leaves references to its other elements valid, so waits handed out
    // earlier survive.
    if (it == _timeInterval.end()) it = _timeInterval.emplace(rounded, drift::Wait(rounded)).first;
    return it->second;
}

drift::WaitAwaiter& Yielders::EndOffFrame() {
    return endOfFrame;
}
