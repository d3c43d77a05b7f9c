#pragma once
// Device vibration at its default strength. The desktop uses a rumble-capable controller or a
// haptic device when one is plugged in; otherwise the request is a debug line.
#include <memory>

namespace drift {

class VibrationDevice {
public:
    virtual ~VibrationDevice() = default;
    // False when the device could not vibrate.
    virtual bool Vibrate(int milliseconds) = 0;
};

namespace Vibration {
void Vibrate(int milliseconds);
void SetDevice(std::unique_ptr<VibrationDevice> device);
// Requests so far and the last duration (tests read these).
int requestCount();
int lastDuration();
void ResetCounters();
} // namespace Vibration

} // namespace drift
