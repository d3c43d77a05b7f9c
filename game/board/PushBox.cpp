#include "game/board/PushBox.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level/Level.h"
#include "game/player/Player.h"

#include "game/board/BoardSounds.h"
#include "game/board/GateScript.h"
#include <cmath>
#include <vector>

using namespace drift;
using drift::level::kCellSize;

void PushBox::Start() {
    rgbd = GetComponent<Rigidbody2D>();
}

void PushBox::FixedUpdate() {
    // Checked before the step: a box that would cross the centre of its cell towards the exit
    // stops there. Left to the trigger alone, a box would run into an open exit and come back
    // only after the character following it had taken its cell.
    auto* body = rgbd.get();
    auto* cell = lastPlayBlockStandingIn.get();
    if (!body || !cell) return;
    const Vec2 v = body->velocity();
    if (v.sqrMagnitude() < 1e-6f) return;
    const Vec2 along = std::abs(v.x) >= std::abs(v.y) ? Vec2{v.x > 0 ? 1.0f : -1.0f, 0}
                                                      : Vec2{0, v.y > 0 ? 1.0f : -1.0f};
    const Vec2 centre = cell->transform().position().xy();
    const Vec2 next = centre + along * kCellSize;
    bool exitAhead = false;
    for (Collider2D* c : Physics2D::OverlapPointAll(next))
        exitAhead = exitAhead || (c->CompareTag("Gate") && c->GetComponent<GateScript>());
    if (!exitAhead) return;
    const Vec2 after = body->position() + v * Time::fixedDeltaTime();
    if (Vec2::Dot(after - centre, along) >= 0) Stop();
}

namespace {
// The boxes in play. The drag sound is one loop for all of them: one box at rest must not stop
// the sound of another that is sliding, so the first box to update in a frame decides for all.
std::vector<PushBox*>& Boxes() {
    static std::vector<PushBox*> boxes;
    return boxes;
}
long dragDecidedFrame = -1;
} // namespace

void PushBox::OnEnable() {
    Boxes().push_back(this);
}

void PushBox::OnDisable() {
    std::erase(Boxes(), this);
}

void PushBox::Update() {
    if (dragDecidedFrame == Time::frameCount()) return;
    dragDecidedFrame = Time::frameCount();
    bool dragging = false;
    for (PushBox* box : Boxes())
        dragging = dragging || (box->rgbd && box->rgbd->speed() > kDragSoundSpeed);
    BoardSounds::BoxDrag(dragging);
}

void PushBox::TransferBackToBlock() {
    if (auto* cell = lastPlayBlockStandingIn.get()) {
        const Vec3 p = cell->transform().position();
        transform().SetPosition({p.x, p.y, transform().position().z});
    }
}

void PushBox::OnTriggerEnter2D(Collider2D& other) {
    OnTriggerStay2D(other);
}

void PushBox::OnTriggerStay2D(Collider2D& other) {
    if (other.CompareTag("PlayBlock")) {
        lastPlayBlockStandingIn = &other.gameObject();
        isJustTeleported = false;
    } else if (other.CompareTag("Vent")) {
        // A box that comes to rest on a vent stays there, as the character does, instead of
        // going back to the last floor cell it crossed, which may lie beyond the vent's partner.
        lastPlayBlockStandingIn = &other.gameObject();
    }
}

void PushBox::OnCollisionEnter2D(const Collision2D& collision) {
    StopOnLastCell(collision);
}
void PushBox::OnCollisionStay2D(const Collision2D& collision) {
    StopOnLastCell(collision);
    // A row of boxes moves as one; a box running behind another that has slowed below the
    // carry speed stops on its own last cell, as the character does behind a box.
    if (collision.CompareTag("PushBox") && collision.rigidbody &&
        collision.rigidbody->speed() < Player::kBoxCarrySpeed)
        Stop();
}

void PushBox::StopOnLastCell(const Collision2D& collision) {
    const GameObject& other = collision.gameObject();
    if (!other.CompareTag("CollisionBlock") && !other.CompareTag("Gate") &&
        !other.CompareTag("CutObject"))
        return;
    Stop();
}

void PushBox::Stop() {
    if (auto* body = rgbd.get()) body->SetVelocity({0, 0});
    TransferBackToBlock();
    isJustTeleported = false;
}
