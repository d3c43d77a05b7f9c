#pragma once
// A gun robot's bullet: a body moved by its velocity with a trigger and a kill zone that goes
// once it has killed the character (solo, so it never destroys a robot). It is gone, with a hit
// effect, when it reaches a wall, a gate or a box.
#include "engine/core/Object.h"

namespace drift {
class Rigidbody2D;
}

class Bullet : public drift::Behaviour {
public:
    static constexpr float kDefaultSpeed = 5.0f;
    static constexpr float kRadius = 0.3f;
    // Registered on first use (Templates::Clear drops it).
    static constexpr const char* kTemplate = "Enemies/Bullet";
    static void RegisterTemplate();

    float speed = kDefaultSpeed; // units per second
    drift::Ref<drift::Rigidbody2D> rgbd;
    std::string explodeVFX; // the hit effect's template; empty: the standard one

    // The hit effect, turned to the way the bullet flew: up -90, left 0, down 90, right 180.
    void ShowExplodeVFX();

    void Awake() override;
    void OnTriggerEnter2D(drift::Collider2D& other) override;
    void OnTriggerStay2D(drift::Collider2D& other) override;

private:
    bool gone_ = false;
};
