#pragma once
// A robot that patrols: it moves a set distance in a set time and turns, with a deadly front on
// the side it moves towards. Children by index: 0 the sprite, 1 upArrow, 2 leftArrow,
// 3 downArrow, 4 rightArrow (the four kill zones, one per facing), 5 the animated figure.
//
// A turn spins the whole robot, kill zones included. The next move then puts its front and its
// look on the side it moves towards in the world, whatever the turns have done to the body, so
// a robot that turned round and walks back has its front ahead of it, not behind.
#include "game/enemies/EnemyBase.h"

#include <array>

namespace drift {
class Animator;
}

class MovingSpikeEnemy : public EnemyBase {
public:
    // How far the centre of a front lies from the robot's centre, and its size across and deep.
    static constexpr float kFrontOffset = 0.75f;
    static constexpr float kFrontWidth = 1.2f;
    static constexpr float kFrontDepth = 0.3f;

    drift::Ref<drift::GameObject> upArrow, leftArrow, downArrow, rightArrow;
    drift::Ref<drift::GameObject> mechanimPlayer;
    drift::Ref<drift::Animator> _animator;

    // Turns its front to face `direction` (STAY: no front), then one step of the move.
    void MoveEnemyRgbd(float distance, float duration, MovingDirection direction) override;
    void changeKillArrow(MovingDirection direction);

    // The direction its front faces now; STAY when none is on.
    MovingDirection facing() const { return facing_; }

    bool IsFrontHit(const drift::GameObject& other) const override;
    bool Strikes(const KillScript& zone, const drift::GameObject& other) const override;

    void Awake() override;

private:
    drift::GameObject* Arrow(MovingDirection direction) const;
    // Whether a point lies ahead of a front, within its quarter of the plane around the robot.
    bool Ahead(const drift::GameObject& arrow, drift::Vec2 point) const;

    MovingDirection facing_ = MovingDirection::STAY;
    float placedForRotation_ = 0;
};
