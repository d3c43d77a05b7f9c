#pragma once
// One state of an FSM: its event transitions and its actions, run in the order they were added.
// Neither the destinations nor the actions are owned here.
#include <map>
#include <vector>

class FSM;
class FSMAction;

class FSMState {
public:
    FSMState(int id, FSM* owner) : id_(id), owner_(owner) {}
    FSMState(const FSMState&) = delete;
    FSMState& operator=(const FSMState&) = delete;

    void AddTransition(int id, FSMState* destinationState);
    FSMState* GetTransition(int eventId) const;

    void AddAction(FSMAction* action);
    bool RemoveAction(FSMAction* action);
    const std::vector<FSMAction*>& GetActions() const { return actions_; }

    int GetId() const { return id_; }
    FSM* GetOwner() const { return owner_; }
    void SendEvent(int eventId);

private:
    const int id_;
    FSM* const owner_;
    std::map<int, FSMState*> transitionMap_;
    std::vector<FSMAction*> actions_;
};
