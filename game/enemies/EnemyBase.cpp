#include "game/enemies/EnemyBase.h"

#include "engine/core/Engine.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/enemies/EnemyEffects.h"
#include "game/enemies/KillScript.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace drift;

const std::string& RobotScriptableObject::For(MovingDirection direction) const {
    switch (direction) {
    case MovingDirection::UP:
        return up;
    case MovingDirection::DOWN:
        return down;
    case MovingDirection::RIGHT:
        return right.empty() ? left : right;
    default:
        return left;
    }
}

namespace {

// The enemies in play. Their move sound is one loop: a robot standing still must not stop the
// sound of one that moves, so the first robot to update in a frame decides for all.
std::vector<EnemyBase*>& Enemies() {
    static std::vector<EnemyBase*> enemies;
    return enemies;
}
long moveSoundDecidedFrame = -1;

} // namespace

Vec2 Along(MovingDirection direction) {
    switch (direction) {
    case MovingDirection::LEFT:
        return {-1, 0};
    case MovingDirection::RIGHT:
        return {1, 0};
    case MovingDirection::UP:
        return {0, 1};
    case MovingDirection::DOWN:
        return {0, -1};
    default:
        return {0, 0};
    }
}

void EnemyBase::Awake() {
    rgbd = GetComponent<Rigidbody2D>();
    if (auto* body = rgbd.get()) {
        initialPosition = body->position();
        initialZAngles = body->rotation();
    } else {
        initialPosition = transform().position().xy();
        initialZAngles = transform().eulerAngles().z;
    }
    if (transform().childCount() > 0)
        _renderer = transform().GetChild(0).gameObject().GetComponent<SpriteRenderer>();
}

void EnemyBase::OnEnable() {
    Enemies().push_back(this);
}

void EnemyBase::OnDisable() {
    std::erase(Enemies(), this);
    // The last robot to go while moving must not leave its loop playing.
    if (isMoving && std::none_of(Enemies().begin(), Enemies().end(),
                                 [](const EnemyBase* e) { return e->isMoving; }))
        EnemyEffects::EnemyMove(false);
}

void EnemyBase::Update() {
    if (moveSoundDecidedFrame == Time::frameCount()) return;
    moveSoundDecidedFrame = Time::frameCount();
    const bool moving = std::any_of(Enemies().begin(), Enemies().end(),
                                    [](const EnemyBase* e) { return e->isMoving; });
    EnemyEffects::EnemyMove(moving);
}

void EnemyBase::FixedUpdate() {
    if (behaviorTree) behaviorTree.Tick(Time::fixedDeltaTime());
}

Vec2 EnemyBase::MoveTarget(float distance, MovingDirection direction) const {
    return initialPosition + Along(direction) * distance;
}

void EnemyBase::MoveEnemyRgbd(float distance, float duration, MovingDirection direction) {
    Rigidbody2D* body = rgbd.get();
    if (!body) return;
    isMoving = true;
    const Vec2 along = Along(direction);
    const Vec2 now = body->position();
    // A move of no length (a spike only turning its front) asks for no motion at all.
    if (distance != 0 && duration > 0)
        body->MovePosition(now + along * (Time::fixedDeltaTime() * distance / duration));

    // Reached to rounding: steps that add up to the distance exactly end on the same step
    // whichever way the robot walks.
    const Vec2 target = MoveTarget(distance, direction);
    bool done = true;
    switch (direction) {
    case MovingDirection::LEFT:
        done = now.x <= target.x + kReachedTolerance;
        break;
    case MovingDirection::RIGHT:
        done = now.x >= target.x - kReachedTolerance;
        break;
    case MovingDirection::UP:
        done = now.y >= target.y - kReachedTolerance;
        break;
    case MovingDirection::DOWN:
        done = now.y <= target.y + kReachedTolerance;
        break;
    default:
        break;
    }
    if (!done) return;
    body->SetPosition(target);
    initialPosition = target;
    isMoving = false;
}

void EnemyBase::RotateEnemyRgbd(float degree, float duration, RotateDirection direction) {
    Rigidbody2D* body = rgbd.get();
    if (!body) return;
    isTurning = true;
    const float sign = direction == RotateDirection::LEFT ? 1.0f : -1.0f;
    const float now = body->rotation();
    if (degree != 0 && duration > 0)
        body->MoveRotation(now + sign * Time::fixedDeltaTime() * degree / duration);
    const float target = initialZAngles + sign * degree;
    const bool done = direction == RotateDirection::LEFT ? now >= target - kReachedTolerance
                                                         : now <= target + kReachedTolerance;
    if (!done) return;
    body->SetRotation(target);
    initialZAngles = target;
    isTurning = false;
}

void EnemyBase::ShowExplodeVFX() {
    const Vec3 at = transform().position();
    EnemyEffects::Show(explodeVFX.empty() ? EnemyEffects::kExplosion : explodeVFX.c_str(),
                       gameObject(), {at.x, at.y, 0});
}

void EnemyBase::Explode() {
    if (exploded_) return;
    exploded_ = true;
    ShowExplodeVFX();
    EnemyEffects::RobotExplode();
    Object::Destroy(&gameObject());
}

void EnemyBase::killedSomethingSoInvulnerable() {
    isJustKilledSomethingSoInvulnerable = true;
    StartRoutine(BackToVulnerable(Engine::Get().time().fixedTime));
}

void EnemyBase::notInvulnerableAnymore() {
    isJustKilledSomethingSoInvulnerable = false;
}

Routine EnemyBase::BackToVulnerable(float killedAt) {
    // Reports arrive after the world step, and routines waiting for the physics step resume
    // right after them in the same step; the robot stays invulnerable through the whole next
    // step as well.
    do {
        co_await WaitForFixedUpdate();
    } while (Engine::Get().time().fixedTime <= killedAt);
    notInvulnerableAnymore();
}

void EnemyBase::OnTriggerEnter2D(Collider2D& other) {
    if (exploded_) return;
    GameObject& thing = other.gameObject();
    if (thing.CompareTag("Player")) {
        OnTriggerStay2D(other);
        return;
    }
    // Spikes and other robots' fronts destroy it; bullets (solo zones) never do.
    if (auto* zone = thing.GetComponent<KillScript>(); zone && !zone->isDestroyableSolo) Explode();
}

void EnemyBase::OnTriggerStay2D(Collider2D& other) {
    // Decided on every step of the touch, as the front decides: the robot loses to a character
    // that is not ahead of its front.
    GameObject& thing = other.gameObject();
    if (exploded_ || !thing.CompareTag("Player")) return;
    if (!isJustKilledSomethingSoInvulnerable && !IsFrontHit(thing)) Explode();
}
