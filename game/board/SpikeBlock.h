#pragma once
// A spike block: a deadly cell that turns solid while a push box is near, so a box pushed at it
// stops in front of it while the character that enters it dies.
//
// Object tree: the root carries SpikeBlockScript; child 0 is the spike cell (tagged
// "CollisionBlock", a box collider that is a trigger with a kill zone and SpikeStrike on it);
// child 1 is the outer zone, a larger trigger with SpikeBlockOuterCollider.
#include "engine/core/Object.h"

namespace drift {
class BoxCollider2D;
}

// Marks a spike block's root.
class SpikeBlockScript : public drift::Behaviour {};

// The spike cell striking the character: the spikes' sound and a flash. The kill zone beside
// it does the killing.
class SpikeStrike : public drift::Behaviour {
public:
    void OnTriggerEnter2D(drift::Collider2D& other) override;
    void OnCollisionEnter2D(const drift::Collision2D& collision) override;

private:
    void Strike(drift::GameObject& other);
};

class SpikeBlockOuterCollider : public drift::Behaviour {
public:
    // Child 0 of the outer zone's parent, found when first active.
    drift::Ref<drift::BoxCollider2D> innerCol;

    void Start() override;
    void OnTriggerEnter2D(drift::Collider2D& other) override;
    void OnTriggerStay2D(drift::Collider2D& other) override;
    void OnTriggerExit2D(drift::Collider2D& other) override;

private:
    drift::BoxCollider2D* Inner();
};
