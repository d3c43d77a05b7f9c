#pragma once
// Bounces its object: its local y rises to jumpHeight and falls back to 0.5, over and over,
// while its shadow shrinks as it rises and grows as it lands. Switched off, both pause;
// switched on again, both start over. Ambient: once the player leaves the game alone it lands
// and waits there until the next input.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"

class Jumper : public drift::Behaviour {
public:
    static constexpr float kRestHeight = 0.5f;

    drift::Ref<drift::GameObject> shadow; // may be empty
    float jumpHeight = 2.0f;
    float time = 1.0f; // seconds up, and as many down
    // The shadow's scale at the top of the jump. The board lies in x and y, so the shadow
    // shrinks in both; its z stays.
    drift::Vec3 shadowTopScale{0.3f, 0.3f, 1};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool resting() const { return resting_; }

private:
    drift::Tween jump_, shadowJump_;
    bool resting_ = false;
};
