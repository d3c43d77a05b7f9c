#pragma once
// A robot that stands and fires bullets along the four grid directions. Children: 0 the sprite,
// 1 the animated figure (mecGameObject, whose animator's "AnimDirection" shows where it aims).
// A turn spins the whole robot; its bullets still fly along the world direction they are fired
// in. It has no deadly front: touching it anywhere destroys it.
#include "game/enemies/EnemyBase.h"

namespace drift {
class Animator;
}

class GunShootingEnemy : public EnemyBase {
public:
    drift::Ref<drift::GameObject> mecGameObject;
    drift::Ref<drift::Animator> mecAnimator;
    // The template its bullets are made from.
    std::string bullet = "Enemies/Bullet";

    void changeSpriteToDirection(MovingDirection direction);
    // A new bullet at the robot's centre, a child of the robot, flying in `direction`.
    void shootOutABullet(MovingDirection direction);

    void Awake() override;
};
