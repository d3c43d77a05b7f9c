/*
 * Runs a stack of separate state machines over one shared parameter table. The setters write a
 * parameter and evaluate the layers at once, while Update advances a layer's clock before
 * evaluating it, so a state can change mid-frame as well as on the tick. Evaluation picks a
 * transition, clears the triggers it used and hands the target to Enter, which alone switches the
 * current state, resets its clock, shows its sprite and sends the enter and exit callbacks. Those
 * callbacks wait for the running flag: states can be current before Start, which then enters them
 * again so their behaviours hear it.
 */
#include "engine/gfx/Animator.h"

#include "engine/core/Engine.h"
#include "engine/gfx/SpriteRenderer.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace drift {

// Only a real change is reported. The flag is stored before the callback runs, so a behaviour that
// reads enabled() inside it sees the new value.
void StateMachineBehaviour::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (enabled)
        OnEnable();
    else
        OnDisable();
}

// The bytes are read as unsigned, so characters above 127 do not sign-extend into the hash.
// Multiplication wraps at 32 bits by design. Two names with the same hash would share one
// parameter.
int Animator::StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

// The mutable lookup throws on a bad index, so setup and state changes fail loudly; the const one
// below returns null and lets the getters fall back to defaults.
Animator::Layer& Animator::LayerAt(int layer) {
    if (layer < 0 || layer >= layerCount())
        throw std::out_of_range("Animator: no layer " + std::to_string(layer));
    return layers_[static_cast<std::size_t>(layer)];
}

const Animator::Layer* Animator::LayerAt(int layer) const {
    if (layer < 0 || layer >= layerCount()) return nullptr;
    return &layers_[static_cast<std::size_t>(layer)];
}

int Animator::AddLayer(const std::string& name, float weight) {
    layers_.emplace_back(name, weight);
    return layerCount() - 1;
}

void Animator::SetLayerWeight(int layer, float weight) {
    LayerAt(layer).weight = weight;
}

float Animator::GetLayerWeight(int layer) const {
    const Layer* l = LayerAt(layer);
    return l ? l->weight : 0;
}

Animator::State* Animator::FindState(int layer, const std::string& name) {
    for (auto& s : LayerAt(layer).states)
        if (s.name == name) return &s;
    return nullptr;
}

const Animator::State* Animator::FindState(int layer, const std::string& name) const {
    if (const Layer* l = LayerAt(layer))
        for (const auto& s : l->states)
            if (s.name == name) return &s;
    return nullptr;
}

// Adding a name that exists updates its sprite and length in place and keeps its behaviours. The
// first state added to a layer becomes its current state straight away.
void Animator::AddState(const std::string& name, const std::string& sprite, float length,
                        int layer) {
    if (State* s = FindState(layer, name)) {
        s->sprite = sprite;
        s->length = length;
        return;
    }
    LayerAt(layer).states.push_back({name, sprite, length, {}});
    if (LayerAt(layer).current.empty()) Enter(layer, name);
}

// Parameter names are hashed once here, so evaluation only looks up ints. State names are not
// checked, which lets transitions be added before their states. An empty condition list holds at
// once, leaving only the exit time to wait for.
void Animator::AddTransition(const std::string& from, const std::string& to,
                             std::vector<AnimatorCondition> conditions, float exitTime, int layer) {
    Transition t{from, to, {}, exitTime};
    for (const auto& c : conditions)
        t.conditions.push_back({StringToHash(c.parameter), c.mode, c.threshold});
    LayerAt(layer).transitions.push_back(std::move(t));
}

void Animator::AttachBehaviour(const std::string& state, int layer,
                               std::shared_ptr<StateMachineBehaviour> behaviour) {
    State* s = FindState(layer, state);
    if (!s) throw std::invalid_argument("Animator: no state '" + state + "' to attach to");
    s->behaviours.push_back(std::move(behaviour));
}

// The latest setter also decides the type, and only a parameter typed Trigger is reset when a
// transition uses it. Every write evaluates all layers, even before Start.
void Animator::Set(int id, ParameterType type, float value) {
    Param& p = params_[id];
    p.type = type;
    p.value = value;
    Evaluate();
}

float Animator::Get(int id) const {
    auto it = params_.find(id);
    return it == params_.end() ? 0 : it->second.value;
}

// Values are kept as floats, so integers are exact up to a magnitude of 16777216.
void Animator::SetInteger(int id, int v) {
    Set(id, ParameterType::Int, static_cast<float>(v));
}
void Animator::SetFloat(int id, float v) {
    Set(id, ParameterType::Float, v);
}
void Animator::SetBool(int id, bool v) {
    Set(id, ParameterType::Bool, v ? 1.f : 0.f);
}
void Animator::SetTrigger(int id) {
    Set(id, ParameterType::Trigger, 1);
}
int Animator::GetInteger(int id) const {
    return static_cast<int>(std::lround(Get(id)));
}
float Animator::GetFloat(int id) const {
    return Get(id);
}
bool Animator::GetBool(int id) const {
    return Get(id) != 0;
}
bool Animator::GetTrigger(int id) const {
    return Get(id) != 0;
}

void Animator::SetInteger(const std::string& n, int v) {
    SetInteger(StringToHash(n), v);
}
void Animator::SetFloat(const std::string& n, float v) {
    SetFloat(StringToHash(n), v);
}
void Animator::SetBool(const std::string& n, bool v) {
    SetBool(StringToHash(n), v);
}
void Animator::SetTrigger(const std::string& n) {
    SetTrigger(StringToHash(n));
}
// Clears the value without evaluating, and does not create a parameter that was never set.
void Animator::ResetTrigger(const std::string& n) {
    auto it = params_.find(StringToHash(n));
    if (it != params_.end()) it->second.value = 0;
}
int Animator::GetInteger(const std::string& n) const {
    return GetInteger(StringToHash(n));
}
float Animator::GetFloat(const std::string& n) const {
    return GetFloat(StringToHash(n));
}
bool Animator::GetBool(const std::string& n) const {
    return GetBool(StringToHash(n));
}
bool Animator::GetTrigger(const std::string& n) const {
    return GetTrigger(StringToHash(n));
}
bool Animator::HasParameter(const std::string& n) const {
    return params_.count(StringToHash(n)) != 0;
}

void Animator::Play(const std::string& state, int layer) {
    Enter(layer, state);
}

const std::string& Animator::currentState(int layer) const {
    static const std::string none;
    const Layer* l = LayerAt(layer);
    return l ? l->current : none;
}

float Animator::stateTime(int layer) const {
    const Layer* l = LayerAt(layer);
    return l ? l->time : 0;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    AnimatorStateInfo info;
    info.layer = layer;
    if (const Layer* l = LayerAt(layer)) {
        info.name = l->current;
        info.time = l->time;
        if (const State* s = FindState(layer, l->current)) info.length = s->length;
    }
    return info;
}

// A parameter never set reads as 0, so IfNot holds for it and so does Less with a threshold of
// 0.1. If, IfNot and Trigger ignore the threshold.
bool Animator::Holds(const Condition& c) const {
    float v = Get(c.id);
    switch (c.mode) {
    case AnimatorCondition::If:
    case AnimatorCondition::Trigger:
        return v != 0;
    case AnimatorCondition::IfNot:
        return v == 0;
    case AnimatorCondition::Greater:
        return v > c.threshold;
    case AnimatorCondition::Less:
        return v < c.threshold;
    case AnimatorCondition::Equals:
        return v == c.threshold;
    case AnimatorCondition::NotEqual:
        return v != c.threshold;
    }
    return false;
}

// Layers run in index order, so a trigger used by layer 0 is already cleared when layer 1 looks at
// it.
void Animator::Evaluate() {
    for (int layer = 0; layer < layerCount(); ++layer)
        Evaluate(layer);
}

void Animator::Evaluate(int layer) {
    // Bounded: a ring of always-true transitions must not hang the frame.
    for (int hops = 0; hops < 8; ++hops) {
        // Looked up again on each hop, because behaviours run by Enter may add layers and move the
        // storage.
        const Layer& l = layers_[static_cast<std::size_t>(layer)];
        const State* here = FindState(layer, l.current);
        // With length 2 and time 1.5 this is 0.75, so an exit time of 0.8 still waits. A state of
        // zero length stays at 0.
        const float passes = here && here->length > 0 ? l.time / here->length : 0;
        const Transition* taken = nullptr;
        for (int pass = 0; pass < 2 && !taken; ++pass)
            for (const auto& t : l.transitions) {
                bool fromHere = pass == 0 ? t.from == l.current : t.from.empty();
                // An any-state transition into the current state is skipped; otherwise a condition
                // that stays true would restart that state on every evaluation.
                if (!fromHere || (pass == 1 && t.to == l.current)) continue;
                if (t.exitTime >= 0 && passes < t.exitTime) continue;
                bool all = true;
                for (const auto& c : t.conditions)
                    all = all && Holds(c);
                if (all) {
                    taken = &t;
                    break;
                }
            }
        if (!taken) return;
        // Triggers are cleared before entering, so neither the new state's callbacks nor the next
        // hop see them still set.
        for (const auto& c : taken->conditions) {
            auto it = params_.find(c.id);
            if (it != params_.end() && it->second.type == ParameterType::Trigger)
                it->second.value = 0;
        }
        const std::string to = taken->to; // Enter may run behaviours that add transitions
        Enter(layer, to);
    }
}

void Animator::Enter(int layer, const std::string& state) {
    Layer& l = LayerAt(layer);
    if (running_ && l.entered)
        if (State* old = FindState(layer, l.current)) {
            // Taken before the switch, so the exit callbacks get the old state's name and final
            // time.
            const AnimatorStateInfo info = GetCurrentStateInfo(layer);
            for (auto behaviour : old->behaviours)
                if (behaviour->enabled()) behaviour->OnStateExit(*this, info);
        }
    // Fetched again because an exit callback may have added a layer.
    Layer& now = LayerAt(layer);
    now.current = state;
    now.time = 0;
    now.entered = false;
    State* s = FindState(layer, state);
    // Runs even when the machine is stopped, so the first state's sprite can show before Start.
    if (layer == 0 && s && !s->sprite.empty())
        if (auto* sr = GetComponent<SpriteRenderer>()) sr->sprite = s->sprite;
    if (!running_ || !s) return;
    now.entered = true;
    const AnimatorStateInfo info = GetCurrentStateInfo(layer);
    for (auto behaviour : s->behaviours)
        if (behaviour->enabled()) behaviour->OnStateEnter(*this, info);
}

void Animator::Start() {
    running_ = true;
    for (int layer = 0; layer < layerCount(); ++layer) {
        const std::string current = layers_[static_cast<std::size_t>(layer)].current;
        if (!current.empty()) Enter(layer, current);
    }
}

void Animator::Update() {
    if (!running_) Start(); // enabled again after a stop
    const float dt = Engine::Get().time().deltaTime * speed;
    for (int layer = 0; layer < layerCount(); ++layer) {
        layers_[static_cast<std::size_t>(layer)].time += dt;
        Evaluate(layer);
        const Layer& l = layers_[static_cast<std::size_t>(layer)];
        // After a transition this is the new state, which therefore gets its first update in the
        // frame it was entered.
        if (State* s = FindState(layer, l.current)) {
            const AnimatorStateInfo info = GetCurrentStateInfo(layer);
            for (auto behaviour : s->behaviours)
                if (behaviour->enabled()) behaviour->OnStateUpdate(*this, info);
        }
    }
}

void Animator::ExitAll() {
    if (!running_) return;
    // Cleared first, so a destroy following a disable does not notify twice. The current state is
    // kept, and clearing entered stops the next Start from sending it an exit.
    running_ = false;
    for (auto& l : layers_) {
        l.entered = false;
        for (auto& s : l.states)
            for (auto behaviour : s.behaviours)
                behaviour->OnStateMachineExit(*this);
    }
}

void Animator::OnDisable() {
    ExitAll();
}

void Animator::OnDestroy() {
    ExitAll();
}

} // namespace drift
