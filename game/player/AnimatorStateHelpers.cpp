#include "game/player/AnimatorStateHelpers.h"

#include "engine/core/Random.h"
#include "engine/core/Tween.h"
#include "game/player/CharacterAnimatorHashedKey.h"

void AutoRandomValue::OnStateEnter(drift::Animator& animator,
                                   const drift::AnimatorStateInfo& info) {
    shouldStop = false;
    // The call belongs to the animator, which owns this helper: it dies with both.
    drift::Animator* owner = &animator;
    drift::Tweens::DelayedCall(
        animator, info.length * percentCompleteBeforeCallTrigger, [this, owner] { Call(*owner); },
        /*realTime=*/true);
}

void AutoRandomValue::Call(drift::Animator& animator) {
    if (shouldStop || animator.GetInteger(valueParameter) == stopValue) return;
    animator.SetInteger(valueParameter, drift::Random::Range(minValue, maxValue + 1));
    if (!transitionParameter.empty()) animator.SetTrigger(transitionParameter);
}

void WeightAdjustor::OnStateUpdate(drift::Animator& animator,
                                   const drift::AnimatorStateInfo& info) {
    const bool run =
        animator.GetBool(CharacterAnimatorHashedKey::ToAnimatorHashedKey(CharacterAction::Run));
    animator.SetLayerWeight(info.layer, (info.layer == layerIndexLeg) == run ? 1.0f : 0.0f);
}
