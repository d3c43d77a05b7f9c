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
// conditions all hold (and whose exit time, if it has one, has come) is taken and its triggers are
// consumed, and the new state's transitions are tried in turn (a few hops at most). A state's
// sprite is shown on the object's SpriteRenderer when the state is entered on the base layer.
//
// Layers: layer 0 is the base layer (weight 1); AddLayer adds more, each with its own states,
// transitions and current state, and a weight that whoever draws the figure reads. Parameters are
// shared by all layers and kept under the hash of their name (StringToHash), so a caller that
// sets a parameter every frame can hash its name once and use the int overloads.
//
// State behaviours (StateMachineBehaviour) attach to one state of one layer and hear it being
// entered, updated every frame while current, and left; all of them hear the state machine
// stopping (the animator disabled or destroyed).
#include "engine/core/Object.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace drift {

class Animator;

struct AnimatorCondition {
    enum Mode { If, IfNot, Greater, Less, Equals, NotEqual, Trigger };
    std::string parameter;
    Mode mode = If;
    float threshold = 0;
};

// The state a behaviour is called for.
struct AnimatorStateInfo {
    std::string name;
    int layer = 0;
    float length = 1; // seconds of one pass through the state
    float time = 0;   // seconds since it was entered (scaled by the animator's speed)
    float normalizedTime() const { return length > 0 ? time / length : 0; }
};

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator&, const AnimatorStateInfo&) {}
    virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&) {}
    virtual void OnStateExit(Animator&, const AnimatorStateInfo&) {}
    // The state machine stopped running: its animator was disabled, deactivated or destroyed.
    virtual void OnStateMachineExit(Animator&) {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}

    // A disabled behaviour hears nothing.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

private:
    bool enabled_ = true;
};

class Animator : public Component {
public:
    enum class ParameterType { Int, Float, Bool, Trigger };

    // The key a parameter is kept under: a 32-bit FNV-1a hash of its name.
    static int StringToHash(std::string_view name);

    // A new layer after the existing ones; returns its index.
    int AddLayer(const std::string& name, float weight = 0);
    int layerCount() const { return static_cast<int>(layers_.size()); }
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

    void AddState(const std::string& name, const std::string& sprite = "", float length = 1,
                  int layer = 0);
    // from "" means any state. Several conditions must all hold. With exitTime >= 0 the
    // transition waits until that many passes through the state (normalized time) have run.
    void AddTransition(const std::string& from, const std::string& to,
                       std::vector<AnimatorCondition> conditions, float exitTime = -1,
                       int layer = 0);
    void AddTransition(const std::string& from, const std::string& to,
                       AnimatorCondition condition) {
        AddTransition(from, to, std::vector<AnimatorCondition>{std::move(condition)});
    }
    // Attaches a behaviour to a state; the animator owns it.
    template <class T> T* AddBehaviour(const std::string& state, int layer = 0) {
        auto behaviour = std::make_shared<T>();
        T* raw = behaviour.get();
        AttachBehaviour(state, layer, std::move(behaviour));
        return raw;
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
    // The same by hashed name.
    void SetInteger(int id, int value);
    void SetFloat(int id, float value);
    void SetBool(int id, bool value);
    void SetTrigger(int id);
    int GetInteger(int id) const;
    float GetFloat(int id) const;
    bool GetBool(int id) const;
    bool GetTrigger(int id) const;

    // Jumps to a state at once (no transition needed).
    void Play(const std::string& state, int layer = 0);
    const std::string& currentState(int layer = 0) const;
    // Seconds in the current state (scaled by speed).
    float stateTime(int layer = 0) const;
    AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
    float speed = 1;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Param {
        ParameterType type = ParameterType::Float;
        float value = 0;
    };
    struct Condition {
        int id = 0;
        AnimatorCondition::Mode mode = AnimatorCondition::If;
        float threshold = 0;
    };
    struct State {
        std::string name, sprite;
        float length = 1;
        std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
    };
    struct Transition {
        std::string from, to;
        std::vector<Condition> conditions;
        float exitTime = -1;
    };
    struct Layer {
        Layer(std::string n, float w) : name(std::move(n)), weight(w) {}
        std::string name;
        float weight = 0;
        std::vector<State> states;
        std::vector<Transition> transitions;
        std::string current;
        float time = 0;
        bool entered = false; // the current state's behaviours have heard it being entered
    };

    void AttachBehaviour(const std::string& state, int layer,
                         std::shared_ptr<StateMachineBehaviour> behaviour);
    void Set(int id, ParameterType type, float value);
    float Get(int id) const;
    void Evaluate();
    void Evaluate(int layer);
    void Enter(int layer, const std::string& state);
    void ExitAll();
    State* FindState(int layer, const std::string& name);
    const State* FindState(int layer, const std::string& name) const;
    bool Holds(const Condition& c) const;
    Layer& LayerAt(int layer);
    const Layer* LayerAt(int layer) const;

    std::map<int, Param> params_;
    std::vector<Layer> layers_{Layer("Base Layer", 1)};
    bool running_ = false; // Start has run and the machine has not stopped since
};

} // namespace drift
