/*
 * Turns contacts with a button into gate movement. BDButton::Press chooses one of the gate's four
 * changeTo methods from isY and the direction of the press. Each of these hands its own pair of
 * leaf positions to Switch, which sets the collider, slides the leaves and plays the sound.
 */
#include "game/board/BDGate.h"

#include "engine/core/Tween.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/physics/Collider2D.h"
#include "game/board/BoardSounds.h"

using namespace drift;

namespace {
const char* const kButtonUp = "art/board/button";
const char* const kButtonDown = "art/board/button_pressed";
} // namespace

void BDGate::Start() {
    if (!thisCollider) thisCollider = GetComponent<BoxCollider2D>();
}

void BDGate::Switch(bool open, Vec3 leaf0, Vec3 leaf1) {
    // Repeats the lookup made in Start, so Switch does not depend on Start having run.
    if (!thisCollider) thisCollider = GetComponent<BoxCollider2D>();
    if (auto* c = thisCollider.get()) c->SetEnabled(!open);
    // A new tween starts from wherever the leaf is; the one it replaces is dropped.
    const Vec3 to[2] = {leaf0, leaf1};
    // The child count also bounds the loop, so a gate with fewer than two children moves only the
    // leaves it has.
    for (int leaf = 0; leaf < 2 && leaf < transform().childCount(); ++leaf) {
        Transform& t = transform().GetChild(leaf);
        Tweens::Kill(t);
        Tweens::LocalMove(t, to[leaf], kLeafTime);
    }
    open ? BoardSounds::BDGateOpen() : BoardSounds::BDGateClose();
}

void BDGate::changeToOpenX() {
    Switch(true, leftAfter, rightAfter);
}
void BDGate::changeToOpenY() {
    Switch(true, downAfter, upAfter);
}
void BDGate::changeToCloseX() {
    Switch(false, leftBefore, rightBefore);
}
void BDGate::changeToCloseY() {
    Switch(false, downBefore, upBefore);
}

namespace {
bool Presses(const Collider2D& other) {
    return other.CompareTag("Player") || other.CompareTag("PushBox");
}
} // namespace

void BDButton::OnTriggerEnter2D(Collider2D& other) {
    if (Presses(other)) Press(true);
}

void BDButton::OnTriggerExit2D(Collider2D& other) {
    if (Presses(other)) Press(false);
}

void BDButton::Press(bool down) {
    if (transform().childCount() > 0)
        if (auto* look = transform().GetChild(0).gameObject().GetComponent<SpriteRenderer>())
            look->sprite = down ? kButtonDown : kButtonUp;
    // The look has already changed by now, so a button with no gate assigned still shows its
    // presses.
    auto* gate = appliedGateForButton.get();
    if (!gate) return;
    if (gate->isY)
        down ? gate->changeToOpenY() : gate->changeToCloseY();
    else
        down ? gate->changeToOpenX() : gate->changeToCloseX();
}
