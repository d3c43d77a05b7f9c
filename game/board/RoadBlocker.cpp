/*
 * Closes a passage behind the player, with the player's trigger exit as the cue. The road blocker
 * becomes the wall itself: tag, collider and pictures change within that one call, and a tween
 * then grows it. The gate instead hands over to a routine, which waits and then activates a
 * separate child as the barrier. Both close once, the first guarded by its tag and the second by
 * isPoppedUpLikeRoadBlocker.
 */
#include "game/board/RoadBlocker.h"

#include "engine/core/Tween.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/physics/Collider2D.h"
#include "game/board/BoardSounds.h"

using namespace drift;

namespace {
SpriteRenderer* SpriteOfChild(Transform& t, int child) {
    return t.childCount() > child ? t.GetChild(child).gameObject().GetComponent<SpriteRenderer>()
                                  : nullptr;
}
} // namespace

void RoadBlocker::Awake() {
    if (!dataTextureOfThis) return;
    if (auto* back = SpriteOfChild(transform(), 0)) back->sprite = dataTextureOfThis->behingImg;
    if (auto* front = SpriteOfChild(transform(), 1))
        front->sprite = dataTextureOfThis->beforeChangeImg;
}

void RoadBlocker::OnTriggerExit2D(Collider2D& other) {
    if (!other.CompareTag("Player") || isWall()) return;
    // The tag is also the state isWall() reads, so a later exit returns early and cannot restart
    // the growth.
    gameObject().SetTag("CollisionBlock");
    Transform& t = transform();
    if (t.childCount() > 1) t.GetChild(1).SetLocalPosition({0, 0.2f, 0});
    if (t.childCount() > 2) t.GetChild(2).gameObject().SetActive(false);
    // The tween starts from the current scale, so without this the wall would not grow from
    // nothing.
    t.SetLocalScale({0, 0, 0});
    if (auto* box = GetComponent<BoxCollider2D>()) {
        box->SetSize({kWallSize, kWallSize});
        box->SetIsTrigger(false);
    }
    BoardSounds::RoadBlocker();
    if (auto* front = SpriteOfChild(t, 1)) {
        if (dataTextureOfThis) front->sprite = dataTextureOfThis->afterChangeImg;
        front->transform().SetLocalScale({1.6f, 1.6f, 1.6f});
    }
    Tweens::Scale(t, {1, 1, 0}, kGrowTime);
}

// Pop-up gates -------------------------------------------------------------------------------

void PopUpGate::OnTriggerEnter2D(Collider2D& other) {
    if (other.CompareTag("Player")) playerInside_ = true;
    GateScript::OnTriggerEnter2D(other);
}

void PopUpGate::OnTriggerExit2D(Collider2D& other) {
    if (!other.CompareTag("Player")) return;
    // Cleared ahead of the guard below, because RaiseLater polls it and the player may enter and
    // leave again after the routine has started.
    playerInside_ = false;
    if (isPoppedUpLikeRoadBlocker) return;
    isPoppedUpLikeRoadBlocker = true;
    if (transform().childCount() > 0) transform().GetChild(0).gameObject().SetActive(false);
    StartRoutine(RaiseLater());
}

Routine PopUpGate::RaiseLater() {
    co_await Wait(kRaiseDelay);
    // A character that came straight back is let out first: the barrier never rises on it.
    while (playerInside_)
        co_await WaitForFixedUpdate();
    BoardSounds::RoadBlocker();
    if (transform().childCount() < 3) co_return;
    Transform& barrier = transform().GetChild(2);
    barrier.gameObject().SetActive(true);
    Tweens::LocalMove(barrier, {0, 0, 0}, kSlideTime);
}
