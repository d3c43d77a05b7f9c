/*
 * Keeps the event table and the ordered action list that the FSM reads when it handles an event or
 * runs a pass. A null from GetTransition leaves the machine where it is.
 */
#include "game/core/FSMState.h"

#include "engine/core/Log.h"
#include "game/core/FSM.h"
#include "game/core/FSMAction.h"

#include <algorithm>

void FSMState::AddTransition(int id, FSMState* destinationState) {
    // The first destination registered for an event stays; a second one is logged and dropped.
    if (transitionMap_.contains(id)) {
        drift::Log::Error("state {} already contains transition for {}", id_, id);
        return;
    }
    transitionMap_[id] = destinationState;
}

FSMState* FSMState::GetTransition(int eventId) const {
    auto it = transitionMap_.find(eventId);
    return it == transitionMap_.end() ? nullptr : it->second;
}

void FSMState::AddAction(FSMAction* action) {
    if (!action) return;
    if (std::find(actions_.begin(), actions_.end(), action) != actions_.end()) {
        drift::Log::Warn("This state already contains {}", action->ToString());
        return;
    }
    // A different owner only draws a warning: the action is still added and runs with this state.
    if (action->GetOwner() != this)
        drift::Log::Warn("This state doesn't own {}", action->ToString());
    actions_.push_back(action);
}

bool FSMState::RemoveAction(FSMAction* action) {
    auto it = std::find(actions_.begin(), actions_.end(), action);
    if (it == actions_.end()) return false;
    actions_.erase(it);
    return true;
}

void FSMState::SendEvent(int eventId) {
    if (owner_) owner_->SendEvent(eventId);
}
