/*
 * Runs a looping bounce for an object and a matching scale loop for its shadow. Awake builds both
 * sequences, OnEnable and OnDisable restart and pause them, and a callback at the end of each
 * bounce pauses them when the game is at rest. From then on Update holds the pose until the rest
 * ends, then restarts both.
 */
#include "game/board/Jumper.h"

#include "game/core/AmbientRest.h"

using namespace drift;

void Jumper::Awake() {
    Transform& t = transform();
    // x and z are read once here and become fixed tween targets, so the bounce returns to this
    // column even if the object is moved later.
    const Vec3 p = t.localPosition();
    jump_ = Tweens::Sequence(*this);
    jump_.Append(Tweens::LocalMove(t, {p.x, jumpHeight, p.z}, time).SetEase(Ease::OutCubic))
        .Append(Tweens::LocalMove(t, {p.x, kRestHeight, p.z}, time).SetEase(Ease::InCubic))
        .AppendCallback(*this, [this] {
            // Checked only after the fall, so a rest that begins in mid-air waits for the landing.
            // With time = 1 that is up to 2 seconds.
            if (!AmbientRest::Resting()) return;
            resting_ = true;
            jump_.Pause();
            shadowJump_.Pause();
        })
        .SetLoops(-1);
    if (GameObject* s = shadow.get()) {
        Transform& st = s->transform();
        shadowJump_ = Tweens::Sequence(*this);
        // Same durations and eases as the bounce, which keeps the shadow in step with the height.
        shadowJump_.Append(Tweens::Scale(st, shadowTopScale, time).SetEase(Ease::OutCubic))
            .Append(Tweens::Scale(st, {1, 1, 1}, time).SetEase(Ease::InCubic))
            .SetLoops(-1);
    }
}

void Jumper::OnEnable() {
    // Left set, this would make the next Update pin the object to the ground or restart the loops
    // again.
    resting_ = false;
    jump_.Restart();
    shadowJump_.Restart();
}

void Jumper::OnDisable() {
    jump_.Pause();
    shadowJump_.Pause();
}

void Jumper::Update() {
    if (!resting_) return;
    if (AmbientRest::Resting()) {
        // The next loop may have begun in the frame it paused: stand exactly on the ground.
        Vec3 at = transform().localPosition();
        transform().SetLocalPosition({at.x, kRestHeight, at.z});
        if (GameObject* s = shadow.get()) s->transform().SetLocalScale({1, 1, 1});
        return;
    }
    resting_ = false;
    jump_.Restart();
    shadowJump_.Restart();
}
