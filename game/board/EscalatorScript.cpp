#include "game/board/EscalatorScript.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/board/BoardEffects.h"
#include "game/board/BoardSounds.h"
#include "game/level/Level.h"
#include "game/player/Player.h"

#include <cmath>

using namespace drift;

namespace {
// Rotations are authored in whole degrees; anything this close to a grid axis is on it.
constexpr float kAxisTolerance = 1e-3f;
} // namespace

MovingDirection EscalatorScript::Direction() const {
    const Vec3 up = transform().up();
    const Vec2 d = Vec2{up.x, up.y}.normalized();
    auto near = [](Vec2 a, Vec2 b) {
        return std::abs(a.x - b.x) + std::abs(a.y - b.y) < kAxisTolerance;
    };
    if (near(d, {-1, 0})) return MovingDirection::LEFT;
    if (near(d, {1, 0})) return MovingDirection::RIGHT;
    if (near(d, {0, 1})) return MovingDirection::UP;
    if (near(d, {0, -1})) return MovingDirection::DOWN;
    return MovingDirection::STAY;
}

bool EscalatorScript::WayBlocked() const {
    const Vec3 up = transform().up();
    const Vec2 ahead =
        transform().position().xy() + Vec2{up.x, up.y}.normalized() * drift::level::kCellSize;
    for (Collider2D* c : Physics2D::OverlapPointAll(ahead))
        if (!c->isTrigger() && (c->CompareTag("CollisionBlock") || c->CompareTag("Gate")))
            return true;
    return false;
}

bool EscalatorScript::Carry(Collider2D& other, bool arriving) {
    if (!other.CompareTag("Player") && !other.CompareTag("PushBox")) return false;
    auto* body = other.attachedRigidbody();
    if (!body) return false;
    auto* player = other.GetComponent<Player>();
    if (WayBlocked()) {
        // Held on the belt's centre, as stopped: pressed into the wall instead, the character
        // would keep a contact with it that cuts its next swipe short. It is stopped once, when
        // it comes in moving, so no input wait of this stop is left to fire during its next
        // slide.
        if (arriving || body->velocity().sqrMagnitude() > 0) {
            body->SetVelocity({0, 0});
            if (player) player->changeToAcceptMoveInput();
        }
        return true;
    }
    const Vec3 up = transform().up();
    body->SetVelocity(Vec2{up.x, up.y}.normalized() * escaSpeed);
    if (player) {
        const MovingDirection d = Direction();
        if (d != MovingDirection::STAY) player->SetAnimator(d);
    }
    return true;
}

void EscalatorScript::OnTriggerEnter2D(Collider2D& other) {
    auto* body = other.attachedRigidbody();
    if (!body || (!other.CompareTag("Player") && !other.CompareTag("PushBox"))) return;
    body->SetVelocity({0, 0});
    const Vec3 at = transform().position();
    Transform& carried = other.attachedRigidbody()->transform();
    carried.SetPosition({at.x, at.y, carried.position().z});
    Carry(other, true);
    BoardSounds::Escalator();
    BoardEffects::Dust(gameObject(), at);
}

void EscalatorScript::OnTriggerStay2D(Collider2D& other) {
    Carry(other, false);
}
