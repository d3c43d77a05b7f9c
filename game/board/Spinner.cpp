#include "game/board/Spinner.h"

#include "engine/core/Engine.h"
#include "game/board/BoardSounds.h"

#include <cmath>

using namespace drift;

void Spinner::OnEnable() {
    lastEulerAngles = transform().eulerAngles();
}

void Spinner::Update() {
    const float dt = Time::deltaTime();
    if (state == SPIN::DECREASE) {
        // It may dip just below 0 for one frame; the next frame puts it at rest.
        if (rotationSpeed.z <= 0)
            rotationSpeed.z = 0;
        else
            rotationSpeed.z -= dt * static_cast<float>(decreaseSpeed);
    } else {
        const float top = static_cast<float>(maxSpinSpeed);
        if (rotationSpeed.z < top) rotationSpeed.z += dt * top * 4;
        if (rotationSpeed.z > top - kVibrateBelowTop)
            BoardSounds::VibrateSpinner(kVibrateMilliseconds);
    }
    lastEulerAngles += rotationSpeed * dt;
    // Whole turns change nothing; dropping them keeps the angles precise over a long level.
    auto wrap = [](float a) { return std::fmod(a, 360.0f); };
    lastEulerAngles = {wrap(lastEulerAngles.x), wrap(lastEulerAngles.y), wrap(lastEulerAngles.z)};
    transform().SetEulerAngles(lastEulerAngles);
}
