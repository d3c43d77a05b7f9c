#pragma once
// A target. Its root holds the outer zone (a box trigger) with CutObjectOuterCollider; child 0
// is the figure tagged "CutObject" with the inner box collider and CutObjectInnerCollider;
// child 2 is the smash effect. The character smashes the target by coming within reach of the
// figure; a box pushed at it meets a solid inner box and stops in front of it.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace drift {
class BoxCollider2D;
}
class Player;

class CutObjectOuterCollider : public drift::Behaviour {
public:
    drift::Vec2 smallbox{0.5f, 0.5f};
    drift::Vec2 largebox{2, 2};
    bool isPlayerRightThere = false;

    void OnTriggerEnter2D(drift::Collider2D& other) override;
    void OnTriggerStay2D(drift::Collider2D& other) override;
    void OnTriggerExit2D(drift::Collider2D& other) override;

private:
    drift::BoxCollider2D* Inner() const;
};

class CutObjectInnerCollider : public drift::Behaviour {
public:
    // Squared distance in the plane at which the character smashes the target.
    static constexpr float kSmashSqrDistance = 2.0f;

    bool isWaitingToChangeAnim = false;

    void FixedUpdate() override;

private:
    drift::Routine ChangeAnimLater();
    void Smash();
    drift::Ref<Player> player_;
};
