/*
 * Switches a spike cell between trigger and solid as push boxes enter and leave the zone around
 * it, and plays the strike effects when the player touches the cell. The zone finds the cell's
 * collider through their common parent.
 */
#include "game/board/SpikeBlock.h"

#include "engine/physics/Collider2D.h"
#include "game/board/BoardEffects.h"
#include "game/board/BoardSounds.h"

using namespace drift;

void SpikeStrike::OnTriggerEnter2D(Collider2D& other) {
    Strike(other.gameObject());
}

// The cell's collider can be solid or a trigger, so contacts of both kinds lead to Strike.
void SpikeStrike::OnCollisionEnter2D(const Collision2D& collision) {
    Strike(collision.gameObject());
}

void SpikeStrike::Strike(GameObject& other) {
    if (!other.CompareTag("Player")) return;
    BoardSounds::Spikes();
    BoardEffects::SpikeFlash(gameObject(), transform().position());
}

void SpikeBlockOuterCollider::Start() {
    Inner();
}

BoxCollider2D* SpikeBlockOuterCollider::Inner() {
    if (!innerCol) {
        GameObject* root = gameObject().parent();
        if (!root || root->children().empty()) return nullptr;
        innerCol = root->children().front()->GetComponent<BoxCollider2D>();
    }
    return innerCol.get();
}

void SpikeBlockOuterCollider::OnTriggerEnter2D(Collider2D& other) {
    OnTriggerStay2D(other);
}

// Repeating this during the stay matters with two boxes: when one leaves, the exit makes the cell
// a trigger, and the other's next stay makes it solid again.
void SpikeBlockOuterCollider::OnTriggerStay2D(Collider2D& other) {
    if (!other.CompareTag("PushBox")) return;
    if (auto* inner = Inner()) inner->SetIsTrigger(false);
}

void SpikeBlockOuterCollider::OnTriggerExit2D(Collider2D& other) {
    if (!other.CompareTag("PushBox")) return;
    if (auto* inner = Inner()) inner->SetIsTrigger(true);
}
