#pragma once
// Animation state machines with named parameters (int, float, bool, trigger).
//
//   auto* anim = obj->AddComponent<Animator>();
//   anim->AddState("Idle", "art/player_idle.svg");
//   anim->AddState("Run", "art/player_run.svg");
//   anim->AddTransition("Idle", "Run", {"Speed", AnimatorCondition::Greater, 0.1f});
//   anim->AddTransition("Run", "Idle", {"Speed", AnimatorCondition::Less, 0.1f});
//   anim->AddTransition("", "Die", {"Die", AnimatorCondition::Trigger});   // from any state
//   anim->SetFloat("Speed", 4);
//
// Each frame (and on every parameter change made through the setters) the transitions of the
// current state, then the any-state ones, are tried in the order they were added; the first whose
// conditions all hold is taken and its triggers are consumed, and the new state's transitions are
// tried in turn (a few hops at most). A state's sprite is shown on the object's SpriteRenderer
// when the state is entered.
#include "engine/core/Object.h"

#include <map>
#include <string>
#include <vector>

namespace drift {

struct AnimatorCondition {
    enum Mode { If, IfNot, Greater, Less, Equals, NotEqual, Trigger };
    std::string parameter;
    Mode mode = If;
    float threshold = 0;
};

class Animator : public Component {
public:
    enum class ParameterType { Int, Float, Bool, Trigger };

    void AddState(const std::string& name, const std::string& sprite = "");
    // from "" means any state. Several conditions must all hold.
    void AddTransition(const std::string& from, const std::string& to,
                       std::vector<AnimatorCondition> conditions);
    void AddTransition(const std::string& from, const std::string& to,
                       AnimatorCondition condition) {
        AddTransition(from, to, std::vector<AnimatorCondition>{std::move(condition)});
    }

    void SetInteger(const std::string& name, int value);
    void SetFloat(const std::string& name, float value);
    void SetBool(const std::string& name, bool value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    int GetInteger(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    bool GetBool(const std::string& name) const;
    bool GetTrigger(const std::string& name) const; // set and not yet consumed
    bool HasParameter(const std::string& name) const;

    // Jumps to a state at once (no transition needed).
    void Play(const std::string& state);
    const std::string& currentState() const { return current_; }
    // Seconds of game time in the current state.
    float stateTime() const { return stateTime_; }
    float speed = 1;

    void Start() override;
    void Update() override;

private:
    struct Param {
        ParameterType type = ParameterType::Float;
        float value = 0;
    };
    struct State {
        std::string name, sprite;
    };
    struct Transition {
        std::string from, to;
        std::vector<AnimatorCondition> conditions;
    };
    void Set(const std::string& name, ParameterType type, float value);
    float Get(const std::string& name) const;
    void Evaluate();
    void Enter(const std::string& state);
    bool Holds(const AnimatorCondition& c) const;

    std::map<std::string, Param> params_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::string current_;
    float stateTime_ = 0;
};

} // namespace drift
