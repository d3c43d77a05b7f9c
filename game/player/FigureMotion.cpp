/*
 * Animates a figure in code: each update reads the animator's state, progress and layer weights
 * and computes a lift, a stretch and a turn. These are applied to a remembered rest pose, not to
 * the previous frame, so nothing drifts. Disabling the component puts the rest pose back.
 */
#include "game/player/FigureMotion.h"

#include "engine/core/Engine.h"
#include "engine/gfx/Animator.h"
#include "game/core/AmbientRest.h"

#include <algorithm>
#include <cmath>

using namespace drift;

namespace {
constexpr float kTau = 6.2831853f;
constexpr float kBreathPeriod = 1.6f;
constexpr float kStepPeriod = 0.3f;
} // namespace

void FigureMotion::RememberRest() {
    // Taken once, before the first pose is written; taking it again later would make a lifted or
    // turned pose the new rest. Update calls this too, for a visual assigned after Start.
    if (hasRest_ || !visual) return;
    const Transform& t = visual->transform();
    restPosition_ = t.localPosition();
    restScale_ = t.localScale();
    restAngle_ = t.localEulerAngles().z;
    hasRest_ = true;
}

void FigureMotion::Start() {
    RememberRest();
}

void FigureMotion::Update() {
    RememberRest();
    if (!visual || !animator) return;
    const Animator& a = *animator;
    const std::string& state = a.currentState();
    const float dt = Time::deltaTime();
    if (state == "Idle" && AmbientRest::Resting()) {
        // Left alone, an idle figure finishes its breath and then stands still.
        if (clock_ == 0) return;
        const float phase = std::fmod(clock_, kBreathPeriod);
        // The wrap to 0 lands on a sine of 0, so the frame that ends the breath also writes the
        // unstretched pose. At phase 1.5 with a step of 0.2 the sum 1.7 passes 1.6 and the clock
        // stops.
        clock_ = phase + dt >= kBreathPeriod ? 0 : clock_ + dt;
    } else {
        clock_ += dt;
    }
    // Past 1 the half sine of a hop would turn negative and sink the figure below its rest
    // position.
    const float n = std::clamp(a.GetCurrentStateInfo().normalizedTime(), 0.0f, 1.0f);
    const float baseWeight = a.GetLayerWeight(0);
    const float legWeight = a.layerCount() > 2 ? a.GetLayerWeight(2) : 0;

    float lift = 0, scaleX = 1, scaleY = 1, angle = 0;
    if (state == "Idle") {
        const float breath = std::sin(kTau * clock_ / kBreathPeriod) * baseWeight;
        scaleY += 0.035f * breath;
        scaleX -= 0.02f * breath;
    } else if (state == "Action" || state == "Jump") {
        lift += std::sin(3.1415927f * n) * 0.3f * height;
    } else if (state == "Victory") {
        lift += std::sin(3.1415927f * n) * 0.4f * height;
        // A full turn, so the end matches the rest angle.
        angle += 360.0f * n;
    } else if (state == "Taunt") {
        angle += 12.0f * std::sin(2 * kTau * n);
    }
    // The absolute value folds a 0.6 second wave into one bounce per 0.3 second step, and the leg
    // weight removes it when the figure isn't running.
    lift += std::abs(std::sin(kTau * clock_ / (2 * kStepPeriod))) * 0.12f * height * legWeight;
    // Squash from the feet: the bottom stays where it stands.
    lift += (scaleY - 1) * height / 2;

    Transform& t = visual->transform();
    t.SetLocalPosition(restPosition_ + Vec3(0, lift, 0));
    t.SetLocalScale({restScale_.x * scaleX, restScale_.y * scaleY, restScale_.z});
    Vec3 euler = t.localEulerAngles();
    euler.z = restAngle_ + angle;
    t.SetLocalEulerAngles(euler);
}

void FigureMotion::OnDisable() {
    if (!hasRest_ || !visual) return;
    Transform& t = visual->transform();
    t.SetLocalPosition(restPosition_);
    t.SetLocalScale(restScale_);
    Vec3 euler = t.localEulerAngles();
    euler.z = restAngle_;
    t.SetLocalEulerAngles(euler);
}
