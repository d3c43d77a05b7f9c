/*
 * Counts vibration requests and passes them to the installed device, writing a log line when there
 * is none or it reports failure.
 */
#include "engine/audio/Vibration.h"

#include "engine/core/Log.h"

namespace drift::Vibration {

namespace {
struct State {
    std::unique_ptr<VibrationDevice> device;
    int count = 0;
    int last = 0;
};
State& S() {
    static State s;
    return s;
}
} // namespace

void Vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
    State& s = S();
    // Counted before the device is asked, so requests show up without one. Zero and negative
    // durations change nothing.
    ++s.count;
    s.last = milliseconds;
    if (!s.device || !s.device->Vibrate(milliseconds)) Log::Info("Vibrate {} ms", milliseconds);
}

void SetDevice(std::unique_ptr<VibrationDevice> device) {
    S().device = std::move(device);
}
int requestCount() {
    return S().count;
}
int lastDuration() {
    return S().last;
}
void ResetCounters() {
    S().count = 0;
    S().last = 0;
}

} // namespace drift::Vibration
