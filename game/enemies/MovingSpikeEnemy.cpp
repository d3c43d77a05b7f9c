#include "game/enemies/MovingSpikeEnemy.h"

#include "engine/gfx/Animator.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/enemies/KillScript.h"

#include <cmath>

using namespace drift;

namespace {

// Sets a local rotation only when it differs, so a robot walking on does not touch its
// children's transforms every step.
void Turn(Transform& t, Vec3 euler) {
    if (!(t.localEulerAngles() == euler)) t.SetLocalEulerAngles(euler);
}

Vec2 Rotated(Vec2 v, float degrees) {
    const float r = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

} // namespace

void MovingSpikeEnemy::Awake() {
    EnemyBase::Awake();
    auto child = [this](int i) -> GameObject* {
        return transform().childCount() > i ? &transform().GetChild(i).gameObject() : nullptr;
    };
    upArrow = child(1);
    leftArrow = child(2);
    downArrow = child(3);
    rightArrow = child(4);
    mechanimPlayer = child(5);
    if (auto* figure = mechanimPlayer.get()) _animator = figure->GetComponent<Animator>();
    changeKillArrow(startFacing);
}

GameObject* MovingSpikeEnemy::Arrow(MovingDirection direction) const {
    switch (direction) {
    case MovingDirection::UP:
        return upArrow.get();
    case MovingDirection::LEFT:
        return leftArrow.get();
    case MovingDirection::DOWN:
        return downArrow.get();
    case MovingDirection::RIGHT:
        return rightArrow.get();
    default:
        return nullptr;
    }
}

void MovingSpikeEnemy::MoveEnemyRgbd(float distance, float duration, MovingDirection direction) {
    changeKillArrow(direction);
    EnemyBase::MoveEnemyRgbd(distance, duration, direction);
}

void MovingSpikeEnemy::changeKillArrow(MovingDirection direction) {
    // Called on every step of a move: only what changes is touched, so a front that stays on
    // keeps its contacts instead of leaving and entering again each step.
    GameObject* on = Arrow(direction);
    for (MovingDirection d : {MovingDirection::UP, MovingDirection::LEFT, MovingDirection::DOWN,
                              MovingDirection::RIGHT})
        if (GameObject* arrow = Arrow(d); arrow && arrow != on) arrow->SetActive(false);
    facing_ = on ? direction : MovingDirection::STAY;
    if (direction == MovingDirection::STAY) return;

    // Undo the body's turns for the front and the look, so both face the world direction.
    const float turned = rgbd ? rgbd->rotation() : transform().eulerAngles().z;
    if (on && (!on->activeSelf() || turned != placedForRotation_)) {
        const Vec2 at = Rotated(Along(direction) * kFrontOffset, -turned);
        on->transform().SetLocalPosition({at.x, at.y, 0});
        Turn(on->transform(), {0, 0, -turned});
    }
    if (on) on->SetActive(true);
    placedForRotation_ = turned;

    if (auto* sprite = _renderer.get()) {
        sprite->sprite = skin.For(direction);
        sprite->flipX = skin.Mirrored(direction);
        Turn(sprite->transform(), {0, 0, -turned});
    }
    // The figure is mirrored (turned about y) to face right, not to face left, and keeps its
    // mirror when it faces up or down; against the body's turns it is kept upright.
    if (auto* figure = mechanimPlayer.get()) {
        const Vec3 e = figure->transform().localEulerAngles();
        const float mirror = direction == MovingDirection::RIGHT  ? 180.0f
                             : direction == MovingDirection::LEFT ? 0.0f
                                                                  : e.y;
        Turn(figure->transform(), {e.x, mirror, -turned});
    }
    if (auto* animator = _animator.get()) {
        const int look = direction == MovingDirection::UP     ? 2
                         : direction == MovingDirection::DOWN ? 1
                                                              : 3;
        animator->SetInteger("AnimDirection", look);
    }
}

bool MovingSpikeEnemy::Ahead(const GameObject& arrow, Vec2 point) const {
    // The front's own place, which a turn under way sweeps round with the body.
    const Vec2 centre = transform().position().xy();
    const Vec2 out = (arrow.transform().position().xy() - centre).normalized();
    const Vec2 rel = point - centre;
    const float ahead = Vec2::Dot(rel, out);
    const float across = std::abs(rel.x * out.y - rel.y * out.x);
    return ahead > 0 && ahead >= across;
}

bool MovingSpikeEnemy::IsFrontHit(const GameObject& other) const {
    const GameObject* arrow = Arrow(facing_);
    return arrow && arrow->activeInHierarchy() && Ahead(*arrow, other.transform().position().xy());
}

bool MovingSpikeEnemy::Strikes(const KillScript& zone, const GameObject& other) const {
    for (MovingDirection d : {MovingDirection::UP, MovingDirection::LEFT, MovingDirection::DOWN,
                              MovingDirection::RIGHT})
        if (const GameObject* arrow = Arrow(d); arrow == &zone.gameObject())
            return Ahead(*arrow, other.transform().position().xy());
    return true;
}
