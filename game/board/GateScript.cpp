/*
 * Opens the exit and takes the character in. Trigger enter and stay both pass through OnReport,
 * which calls TakeIn only once openDoor has run and the other object is tagged "Player" and
 * carries a Player component. The two reports differ only in sound: a stay repeats the same steps
 * silently.
 */
#include "game/board/GateScript.h"

#include "engine/core/Tween.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/board/BoardSounds.h"
#include "game/player/Player.h"

using namespace drift;

void GateScript::openDoor() {
    isOpening = true;
    if (auto* box = GetComponent<BoxCollider2D>()) {
        box->SetSize({kOpenSize, kOpenSize});
        box->SetIsTrigger(true);
    }
    // The leaves are found by child index, so reordering the gate's children would shrink the
    // wrong ones; an index the gate doesn't have is skipped.
    for (int leaf : {1, 4})
        if (transform().childCount() > leaf)
            Tweens::Scale(transform().GetChild(leaf), {0, 0, 0}, kAnimTime);
    BoardSounds::GateOpen();
}

void GateScript::OnTriggerEnter2D(Collider2D& other) {
    OnReport(other, true);
}
void GateScript::OnTriggerStay2D(Collider2D& other) {
    OnReport(other, false);
}

void GateScript::OnReport(Collider2D& other, bool withSound) {
    Player* player =
        other.CompareTag("Player") ? other.gameObject().GetComponent<Player>() : nullptr;
    if (!isOpening || !player) {
        isHereAndGateOpen = false;
        return;
    }
    TakeIn(*player, withSound);
}

void GateScript::TakeIn(Player& player, bool withSound) {
    isHereAndGateOpen = true;
    if (auto* body = player.rgbd.get()) body->SetVelocity({0, 0});
    player.changeToNotAcceptMoveInput();
    const Vec3 here = transform().position();
    Transform& t = player.transform();
    // Centres the character on the gate in x and y but keeps its own z.
    t.SetPosition({here.x, here.y, t.position().z});
    // Every report of the stay repeats the steps; the shrink itself runs once to its end.
    if (!shrinking_) {
        // Nothing sets this back, so one gate starts the shrink once, however many stays follow.
        shrinking_ = true;
        Tweens::Scale(t, {0, 0, 0}, kAnimTime);
    }
    if (withSound) BoardSounds::GateEnter();
}
