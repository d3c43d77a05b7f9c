#pragma once
// Two helpers that run inside animation states of the presentation figures.
//
// AutoRandomValue: some time into its state (the state's length x
// percentCompleteBeforeCallTrigger, in real time) it draws valueParameter from minValue to
// maxValue inclusive and pulls transitionParameter, so an idle figure picks one of its idle
// variants now and then. It keeps quiet once valueParameter holds stopValue, and after the state
// machine has stopped or the helper was disabled. While the game is left alone (AmbientRest) it
// draws nothing and looks again after the same delay.
//
// WeightAdjustor: every update of its state it gives the state's layer weight 1 exactly when
// (the layer is layerIndexLeg) equals the bool "Run": the leg layer is on only while running,
// every other layer only while standing.
#include "engine/gfx/Animator.h"

#include <string>

class AutoRandomValue : public drift::StateMachineBehaviour {
public:
    std::string valueParameter = "RandomValue";
    int minValue = 0;
    int maxValue = 0;
    int stopValue = -1;
    std::string transitionParameter; // may be empty
    float percentCompleteBeforeCallTrigger = 1;
    bool shouldStop = false;

    void OnStateEnter(drift::Animator& animator, const drift::AnimatorStateInfo& info) override;
    void OnStateMachineExit(drift::Animator&) override { shouldStop = true; }
    void OnEnable() override { shouldStop = false; }
    void OnDisable() override { shouldStop = true; }

    // The scheduled call: draws and pulls unless told to keep quiet; `delay` is the wait before
    // the next look while the game is left alone (0: none).
    void Call(drift::Animator& animator, float delay = 0);

private:
    void Schedule(drift::Animator& animator, float seconds);
};

class WeightAdjustor : public drift::StateMachineBehaviour {
public:
    int layerIndexLeg = 2;

    void OnStateUpdate(drift::Animator& animator, const drift::AnimatorStateInfo& info) override;
};
