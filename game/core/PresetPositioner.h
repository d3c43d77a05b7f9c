#pragma once
// Puts an object back where it was placed while authoring, when it becomes active.
#include "engine/core/Object.h"

class PresetPositioner : public drift::Behaviour {
public:
    drift::Vec3 presetPosition{};
    drift::Vec3 presetRotation{}; // Euler angles in degrees
    drift::Vec3 presetScale{1, 1, 1};
    bool canSet = false;
    bool isLocally = true;

    void OnEnable() override;
    void ResetPosition();
    // Saves the current placement; used while authoring.
    void SetPosition();
};
