#include "engine/gfx/Animator.h"

#include "engine/core/Engine.h"
#include "engine/gfx/SpriteRenderer.h"

#include <cmath>

namespace drift {

void Animator::AddState(const std::string& name, const std::string& sprite) {
    for (auto& s : states_)
        if (s.name == name) {
            s.sprite = sprite;
            return;
        }
    states_.push_back({name, sprite});
    if (current_.empty()) Enter(name);
}

void Animator::AddTransition(const std::string& from, const std::string& to,
                             std::vector<AnimatorCondition> conditions) {
    transitions_.push_back({from, to, std::move(conditions)});
}

void Animator::Set(const std::string& name, ParameterType type, float value) {
    Param& p = params_[name];
    p.type = type;
    p.value = value;
    Evaluate();
}

float Animator::Get(const std::string& name) const {
    auto it = params_.find(name);
    return it == params_.end() ? 0 : it->second.value;
}

void Animator::SetInteger(const std::string& n, int v) {
    Set(n, ParameterType::Int, static_cast<float>(v));
}
void Animator::SetFloat(const std::string& n, float v) {
    Set(n, ParameterType::Float, v);
}
void Animator::SetBool(const std::string& n, bool v) {
    Set(n, ParameterType::Bool, v ? 1.f : 0.f);
}
void Animator::SetTrigger(const std::string& n) {
    Set(n, ParameterType::Trigger, 1);
}
void Animator::ResetTrigger(const std::string& n) {
    auto it = params_.find(n);
    if (it != params_.end()) it->second.value = 0;
}
int Animator::GetInteger(const std::string& n) const {
    return static_cast<int>(std::lround(Get(n)));
}
float Animator::GetFloat(const std::string& n) const {
    return Get(n);
}
bool Animator::GetBool(const std::string& n) const {
    return Get(n) != 0;
}
bool Animator::GetTrigger(const std::string& n) const {
    return Get(n) != 0;
}
bool Animator::HasParameter(const std::string& n) const {
    return params_.count(n) != 0;
}

void Animator::Play(const std::string& state) {
    Enter(state);
}

bool Animator::Holds(const AnimatorCondition& c) const {
    float v = Get(c.parameter);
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

void Animator::Evaluate() {
    // Bounded: a ring of always-true transitions must not hang the frame.
    for (int hops = 0; hops < 8; ++hops) {
        const Transition* taken = nullptr;
        for (int pass = 0; pass < 2 && !taken; ++pass)
            for (const auto& t : transitions_) {
                bool fromHere = pass == 0 ? t.from == current_ : t.from.empty();
                if (!fromHere || (pass == 1 && t.to == current_)) continue;
                bool all = true;
                for (const auto& c : t.conditions)
                    all = all && Holds(c);
                if (all) {
                    taken = &t;
                    break;
                }
            }
        if (!taken) return;
        for (const auto& c : taken->conditions) {
            auto it = params_.find(c.parameter);
            if (it != params_.end() && it->second.type == ParameterType::Trigger)
                it->second.value = 0;
        }
        Enter(taken->to);
    }
}

void Animator::Enter(const std::string& state) {
    current_ = state;
    stateTime_ = 0;
    for (const auto& s : states_)
        if (s.name == state && !s.sprite.empty()) {
            if (auto* sr = GetComponent<SpriteRenderer>()) sr->sprite = s.sprite;
        }
}

void Animator::Start() {
    Enter(current_);
}

void Animator::Update() {
    stateTime_ += Engine::Get().time().deltaTime * speed;
    Evaluate();
}

} // namespace drift
