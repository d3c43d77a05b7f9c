#pragma once
// The base of every enemy: a robot on a body moved by position, with a trigger collider for its
// body. It does nothing on its own: the level's script (AIManager) gives it a behaviour tree,
// which it ticks once every physics step from its first one, in the lobby as in play, and
// whose steps call the straight moves and turns here, one physics step at a time.
//
// The character that touches its body destroys it, unless it runs into the robot's deadly front
// (a spike's kill zone, which kills it instead); so does anything else deadly that is not a
// bullet (a spike block, another robot's front).
#include "engine/core/BehaviourTree.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Types.h"

#include <string>

namespace drift {
class Rigidbody2D;
class SpriteRenderer;
} // namespace drift

class KillScript;

// One unit along a direction in the world (x right, y up); zero for STAY.
drift::Vec2 Along(MovingDirection direction);

// The look of an enemy kind: a sprite per direction it faces. A kind with no picture of its own
// for the right (an empty `right`) shows its left one mirrored there.
struct RobotScriptableObject {
    std::string up, down, right, left;
    const std::string& For(MovingDirection direction) const;
    // Whether For(direction) is drawn mirrored.
    bool Mirrored(MovingDirection direction) const {
        return direction == MovingDirection::RIGHT && right.empty();
    }
};

class EnemyBase : public drift::Behaviour {
public:
    // A move or a turn counts as complete this close to its end (units, degrees).
    static constexpr float kReachedTolerance = 1e-3f;

    // Start of the current move and turn; replaced by their end when they complete.
    drift::Vec2 initialPosition;
    float initialZAngles = 0;
    drift::Ref<drift::SpriteRenderer> _renderer; // child 0
    RobotScriptableObject skin;
    bool isTurning = false;
    bool isMoving = false;
    // Set for one physics step after one of its kill zones killed the character.
    bool isJustKilledSomethingSoInvulnerable = false;
    drift::Ref<drift::Rigidbody2D> rgbd;
    // Assigned by the level script; an enemy without one stands still and makes no sound.
    drift::BT::Tree behaviorTree;
    // The effect shown when it explodes.
    std::string explodeVFX;
    // The way it faces when the level starts (the level file's).
    MovingDirection startFacing = MovingDirection::LEFT;

    // One physics step of a straight move of `distance` units in `duration` seconds; isMoving
    // tells whether the move is still under way. A move of distance 0 completes at once.
    virtual void MoveEnemyRgbd(float distance, float duration, MovingDirection direction);
    // One physics step of a turn by `degree` in `duration` seconds; isTurning tells whether it
    // is still under way.
    void RotateEnemyRgbd(float degree, float duration, RotateDirection direction);

    void ShowExplodeVFX();
    // Its kill zone killed the character: invulnerable until the next physics step is over.
    void killedSomethingSoInvulnerable();
    void notInvulnerableAnymore();

    // Whether a touch of `other` (the character) counts as running into a deadly front of this
    // robot rather than into its body. Robots without a front (guns) have none.
    virtual bool IsFrontHit(const drift::GameObject& other) const { return false; }
    // Whether `zone`, one of this robot's kill zones, strikes `other` on touch: a front only
    // strikes what it meets head on; a bullet strikes whatever it reaches.
    virtual bool Strikes(const KillScript& zone, const drift::GameObject& other) const {
        return true;
    }

    // Shows the explosion, plays its sound and destroys the robot (once).
    void Explode();
    bool exploded() const { return exploded_; }

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter2D(drift::Collider2D& other) override;
    void OnTriggerStay2D(drift::Collider2D& other) override;

protected:
    // Where a move in `direction` of `distance` from initialPosition ends.
    drift::Vec2 MoveTarget(float distance, MovingDirection direction) const;

private:
    drift::Routine BackToVulnerable(float killedAt);
    bool exploded_ = false;
};
