/*
 * The outer zone switches the inner box between a small trigger for the character and a large
 * solid box that stops a pushed box. Separately, the figure measures its distance to the player in
 * each physics step. Once close enough it raises the score, releases the smash effect and switches
 * the whole target off.
 */
#include "game/board/CutObject.h"

#include "engine/core/Random.h"
#include "engine/gfx/Animator.h"
#include "engine/physics/Collider2D.h"
#include "game/board/BoardSounds.h"
#include "game/board/LevelObjects.h"
#include "game/board/ScoreManager.h"
#include "game/player/Player.h"

using namespace drift;

BoxCollider2D* CutObjectOuterCollider::Inner() const {
    if (transform().childCount() < 1) return nullptr;
    return transform().GetChild(0).gameObject().GetComponent<BoxCollider2D>();
}

void CutObjectOuterCollider::OnTriggerEnter2D(Collider2D& other) {
    OnTriggerStay2D(other);
}

void CutObjectOuterCollider::OnTriggerStay2D(Collider2D& other) {
    auto* inner = Inner();
    if (!inner) return;
    if (other.CompareTag("Player")) {
        inner->SetIsTrigger(true);
        inner->SetSize(smallbox);
        // While this is set, a box in the zone cannot turn the inner box solid in front of the
        // character.
        isPlayerRightThere = true;
    } else if (other.CompareTag("PushBox") && !isPlayerRightThere) {
        inner->SetIsTrigger(false);
        inner->SetSize(largebox);
    }
}

void CutObjectOuterCollider::OnTriggerExit2D(Collider2D& other) {
    auto* inner = Inner();
    if (!inner) return;
    if (other.CompareTag("PushBox")) {
        inner->SetIsTrigger(true);
    } else if (other.CompareTag("Player")) {
        inner->SetIsTrigger(true);
        isPlayerRightThere = false;
    }
}

void CutObjectInnerCollider::FixedUpdate() {
    if (!isWaitingToChangeAnim) StartRoutine(ChangeAnimLater());

    if (!player_) {
        // Searched for only while the reference is empty, then kept for later steps.
        player_ = FindInLevel<Player>(gameObject());
        if (!player_) return;
    }
    const Vec3 a = transform().position();
    const Vec3 b = player_->transform().position();
    const float dx = a.x - b.x, dy = a.y - b.y;
    // Compares squares, so no root is needed, and ignores z. Offsets of 1 and 1 give 2 and smash;
    // 1.5 and 0 give 2.25 and do not.
    if (dx * dx + dy * dy <= kSmashSqrDistance) Smash();
}

Routine CutObjectInnerCollider::ChangeAnimLater() {
    // Keeps FixedUpdate from starting another routine until the wait below is over.
    isWaitingToChangeAnim = true;
    if (auto* anim = GetComponent<Animator>()) anim->SetInteger("AnimIndex", Random::Range(1, 3));
    co_await Wait(static_cast<float>(Random::Range(1, 4)));
    isWaitingToChangeAnim = false;
}

void CutObjectInnerCollider::Smash() {
    BoardSounds::HitCutObject();
    if (auto* score = FindInLevel<ScoreManager>(gameObject())) score->IncreaseScore();
    GameObject* root = gameObject().parent();
    if (!root) {
        gameObject().SetActive(false);
        return;
    }
    if (root->transform().childCount() > 2) {
        GameObject& effect = root->transform().GetChild(2).gameObject();
        effect.SetActive(true);
        // Detached before the root is switched off, as it would otherwise vanish with its parent.
        effect.SetParent(nullptr, true);
    }
    root->SetActive(false);
}
