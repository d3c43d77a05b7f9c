#pragma once
// Spins its object: constantly about x and y, and about z at a speed that winds up to
// maxSpinSpeed while spinning up and runs down at decreaseSpeed otherwise. Near top speed the
// device buzzes briefly every frame. The character's spinner is wound up by every touch.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

enum class SPIN { INCREASE = 0, DECREASE = 1 };

class Spinner : public drift::Behaviour {
public:
    // Buzz of each frame near top speed, and how near counts.
    static constexpr int kVibrateMilliseconds = 5;
    static constexpr float kVibrateBelowTop = 10;

    drift::Vec3 rotationSpeed{0, 0, 0}; // degrees per second; z is the current spin speed
    int maxSpinSpeed = 1440;            // degrees per second
    int decreaseSpeed = 2880;           // degrees per second squared
    SPIN state = SPIN::DECREASE;
    drift::Vec3 lastEulerAngles{};

    void toIncrease() { state = SPIN::INCREASE; }
    void toDecrease() { state = SPIN::DECREASE; }

    void OnEnable() override;
    void Update() override;
};
