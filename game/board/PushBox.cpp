#include "game/board/PushBox.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/board/BoardSounds.h"

using namespace drift;

void PushBox::Start() { rgbd = GetComponent<Rigidbody2D>(); }

void PushBox::Update() {
    const float speed = rgbd ? rgbd->speed() : 0.0f;
    BoardSounds::BoxDrag(speed > kDragSoundSpeed);
}

void PushBox::TransferBackToBlock() {
    if (auto* cell = lastPlayBlockStandingIn.get()) {
        const Vec3 p = cell->transform().position();
        transform().SetPosition({p.x, p.y, transform().position().z});
    }
}

void PushBox::OnTriggerEnter2D(Collider2D& other) { OnTriggerStay2D(other); }

void PushBox::OnTriggerStay2D(Collider2D& other) {
    if (!other.CompareTag("PlayBlock")) return;
    lastPlayBlockStandingIn = &other.gameObject();
    isJustTeleported = false;
}

void PushBox::OnCollisionEnter2D(const Collision2D& collision) { StopOnLastCell(collision); }
void PushBox::OnCollisionStay2D(const Collision2D& collision) { StopOnLastCell(collision); }

void PushBox::StopOnLastCell(const Collision2D& collision) {
    const GameObject& other = collision.gameObject();
    if (!other.CompareTag("CollisionBlock") && !other.CompareTag("Gate") &&
        !other.CompareTag("CutObject"))
        return;
    if (auto* body = rgbd.get()) body->SetVelocity({0, 0});
    TransferBackToBlock();
    isJustTeleported = false;
}
