#pragma once
// Turns its object about its y axis at 100 degrees per second, like a coin on its edge.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class Rotate : public drift::Behaviour {
public:
    static constexpr float kDegreesPerSecond = 100;

    drift::Vec3 angle{}; // taken from the object when first active

    void Start() override;
    void Update() override;
};
