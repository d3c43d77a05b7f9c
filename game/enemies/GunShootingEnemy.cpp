/*
 * Readies a standing robot's figure, aims it and fires its bullets. Awake finds the figure and
 * then applies startFacing. Aiming changes only the picture: shootOutABullet takes a direction of
 * its own, so a caller that wants the two to agree must pass the same one to both.
 */
#include "game/enemies/GunShootingEnemy.h"

#include "engine/core/Templates.h"
#include "engine/gfx/Animator.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/EnemyEffects.h"

using namespace drift;

void GunShootingEnemy::Awake() {
    EnemyBase::Awake();
    if (transform().childCount() > 1) {
        mecGameObject = &transform().GetChild(1).gameObject();
        mecAnimator = mecGameObject->GetComponent<Animator>();
    }
    // Has to come after the lookup above: without the figure and its animator the call changes
    // nothing.
    changeSpriteToDirection(startFacing);
}

void GunShootingEnemy::changeSpriteToDirection(MovingDirection direction) {
    auto* figure = mecGameObject.get();
    auto set = [this](int value) {
        if (auto* a = mecAnimator.get()) a->SetInteger("AnimDirection", value);
    };
    // Left and right share the value 2, and a half turn about y mirrors the figure for right. Up
    // and down leave that turn as the last sideways aim set it.
    switch (direction) {
    case MovingDirection::LEFT:
        set(2);
        if (figure) figure->transform().SetLocalEulerAngles({0, 0, 0});
        break;
    case MovingDirection::RIGHT:
        set(2);
        if (figure) figure->transform().SetLocalEulerAngles({0, 180, 0});
        break;
    case MovingDirection::UP:
        set(3);
        break;
    case MovingDirection::DOWN:
        set(1);
        break;
    default:
        break;
    }
}

void GunShootingEnemy::shootOutABullet(MovingDirection direction) {
    Bullet::RegisterTemplate();
    GameObject* shot = Templates::Instantiate(bullet, &gameObject());
    if (!shot) return;
    const Vec3 at = transform().position();
    shot->transform().SetPosition(at);
    // The bullet hangs under the robot, so its world angle is set to keep it upright when the
    // robot is turned.
    shot->transform().SetEulerAngles({0, 0, 0});
    auto* b = shot->GetComponent<Bullet>();
    const float speed = b ? b->speed : Bullet::kDefaultSpeed;
    Vec2 velocity;
    switch (direction) {
    case MovingDirection::LEFT:
        velocity = {-speed, 0};
        break;
    case MovingDirection::RIGHT:
        velocity = {speed, 0};
        break;
    case MovingDirection::UP:
        velocity = {0, speed};
        break;
    case MovingDirection::DOWN:
        velocity = {0, -speed};
        break;
    default:
        break;
    }
    if (auto* body = shot->GetComponent<Rigidbody2D>()) body->SetVelocity(velocity);
    EnemyEffects::RobotShot();
}
