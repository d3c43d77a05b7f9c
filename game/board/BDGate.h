#pragma once
// Pressure buttons and the two-leaf gates they work. A button opens its gate while the character
// or a box comes onto it and closes it when that one leaves; it counts nothing, so the last of
// these decides. The gate's collider switches at once; only its leaves are animated.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace drift {
class BoxCollider2D;
}

// The gate ("Gate", a solid box while closed). Child 0 and child 1 are its leaves: left and
// right (X), or down (0) and up (1) (Y).
class BDGate : public drift::Behaviour {
public:
    static constexpr float kLeafTime = 0.3f;

    drift::Ref<drift::BoxCollider2D> thisCollider;
    bool isY = false;
    drift::Vec3 leftBefore{}, rightBefore{}, leftAfter{}, rightAfter{};
    drift::Vec3 upBefore{}, downBefore{}, upAfter{}, downAfter{};

    void Start() override;

    void changeToOpenX();
    void changeToOpenY();
    void changeToCloseX();
    void changeToCloseY();

private:
    // Moves leaf 0 and leaf 1 to their positions; enables the collider when closing.
    void Switch(bool open, drift::Vec3 leaf0, drift::Vec3 leaf1);
};

// A button (a trigger on a floor cell). Child 0 carries its look: up, or pressed while it holds
// its gate open.
class BDButton : public drift::Behaviour {
public:
    drift::Ref<BDGate> appliedGateForButton;

    void OnTriggerEnter2D(drift::Collider2D& other) override;
    void OnTriggerExit2D(drift::Collider2D& other) override;

private:
    void Press(bool down);
};
