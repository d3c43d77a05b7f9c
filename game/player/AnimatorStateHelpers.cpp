#include "game/player/AnimatorStateHelpers.h"

#include "engine/core/Random.h"
#include "engine/core/Tween.h"
#include "game/core/AmbientRest.h"
#include "game/player/CharacterAnimatorHashedKey.h"

void AutoRandomValue::OnStateEnter(drift::Animator& animator,
                                   const drift::AnimatorStateInfo& info) {
    shouldStop = false;
    Schedule(animator, info.length * percentCompleteBeforeCallTrigger);
}

void AutoRandomValue::Schedule(drift::Animator& animator, float seconds) {
    // The call belongs to the animator, which owns this helper: it dies with both.
    drift::Animator* owner = &animator;
    drift::Tweens::DelayedCall(
        animator, seconds, [this, owner, seconds] { Call(*owner, seconds); }, /*realTime=*/true);
}

void AutoRandomValue::Call(drift::Animator& animator, float delay) {
    if (shouldStop || animator.GetInteger(valueParameter) == stopValue) return;
    if (AmbientRest::Resting()) {
        // A figure left alone keeps still; it draws again once the player is back.
        if (delay > 0) Schedule(animator, delay);
        return;
    }
    animator.SetInteger(valueParameter, drift::Random::Range(minValue, maxValue + 1));
    if (!transitionParameter.empty()) animator.SetTrigger(transitionParameter);
}

void WeightAdjustor::OnStateUpdate(drift::Animator& animator,
                                   const drift::AnimatorStateInfo& info) {
    const bool run =
        animator.GetBool(CharacterAnimatorHashedKey::ToAnimatorHashedKey(CharacterAction::Run));
    animator.SetLayerWeight(info.layer, (info.layer == layerIndexLeg) == run ? 1.0f : 0.0f);
}
