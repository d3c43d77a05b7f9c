/*
 * Runs a state machine by giving RunPass one phase at a time, as a pointer to an FSMAction member.
 * Start and SendEvent look a state up for ChangeToState, which runs the old state's exit pass,
 * moves currentState_ and runs the new state's enter pass. A change asked for by an action happens
 * at once, nested inside the running pass.
 */
#include "game/core/FSM.h"

#include "engine/core/Log.h"
#include "game/core/FSMAction.h"
#include "game/core/FSMState.h"

FSM::FSM(std::string name) : name_(std::move(name)) {}
FSM::~FSM() = default;

FSMState* FSM::AddState(int id) {
    if (stateMap_.contains(id)) {
        drift::Log::Warn("The FSM already contains: {}", id);
        return nullptr;
    }
    auto state = std::make_unique<FSMState>(id, this);
    FSMState* raw = state.get();
    stateMap_.emplace(id, std::move(state));
    return raw;
}

FSMState* FSM::GetState(int id) const {
    auto it = stateMap_.find(id);
    return it == stateMap_.end() ? nullptr : it->second.get();
}

void FSM::Start(int stateId) {
    if (FSMState* state = GetState(stateId)) {
        ChangeToState(state);
        return;
    }
    drift::Log::Warn("The FSM doesn't contain: {}", stateId);
}

void FSM::ChangeToState(FSMState* state) {
    if (!state) return;
    // The exit pass runs while currentState_ is still the old state, so GetCurrentState called
    // from OnExit gives the id being left. The first change has nothing to leave.
    if (currentState_) RunPass(currentState_, &FSMAction::OnExit);
    currentState_ = state;
    EnterState(state);
}

void FSM::EnterState(FSMState* state) {
    if (state) RunPass(state, &FSMAction::OnEnter);
}

void FSM::Update() {
    if (currentState_) RunPass(currentState_, &FSMAction::OnUpdate);
}

void FSM::LateUpdate() {
    if (currentState_) RunPass(currentState_, &FSMAction::OnLateUpdate);
}

void FSM::FixedUpdate() {
    if (currentState_) RunPass(currentState_, &FSMAction::OnFixedUpdate);
}

void FSM::SendEvent(int eventId) {
    if (!currentState_) return;
    if (FSMState* destination = currentState_->GetTransition(eventId)) {
        ChangeToState(destination);
        return;
    }
    drift::Log::Warn("The current state {} of FSM {} has no transition for event {}",
                     currentState_->GetId(), name_, eventId);
}

FSMState* FSM::ResolveTransition(int eventId) const {
    return currentState_ ? currentState_->GetTransition(eventId) : nullptr;
}

int FSM::GetCurrentState() const {
    return currentState_ ? currentState_->GetId() : -1;
}

void FSM::RunPass(FSMState* state, void (FSMAction::*operation)()) {
    const FSMState* remembered = currentState_;
    const auto& actions = state->GetActions();
    // Index and size are re-read each round: an action added during the pass still runs.
    for (std::size_t i = 0; i < actions.size(); ++i) {
        // Checked before each action: if the first of three changes the state, the other two are
        // skipped. Re-entering the same state leaves the pointer equal, so the pass goes on.
        if (currentState_ != remembered) return;
        FSMAction* action = actions[i];
        (action->*operation)();
    }
}
