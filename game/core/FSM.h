#pragma once
// A small finite-state machine. States are owned by the machine and keyed by an integer id.
//
// Every pass (enter, update, late update, fixed update, exit) runs the state's actions in order
// and stops as soon as the current state is no longer the one the pass began with: an action
// that changes the state ends its own state's pass.
#include <map>
#include <memory>
#include <string>

class FSMState;
class FSMAction;

class FSM {
public:
    explicit FSM(std::string name);
    virtual ~FSM();
    FSM(const FSM&) = delete;
    FSM& operator=(const FSM&) = delete;

    const std::string& Name() const { return name_; }

    // Null (and a warning) when the id is taken; the existing state is kept.
    FSMState* AddState(int id);
    FSMState* GetState(int id) const;
    void Start(int stateId);
    void ChangeToState(FSMState* state);
    void EnterState(FSMState* state);

    void Update();
    void LateUpdate();
    void FixedUpdate();

    void SendEvent(int eventId);
    FSMState* ResolveTransition(int eventId) const;

    // The current state's id, or -1 before the first change.
    int GetCurrentState() const;
    FSMState* CurrentState() const { return currentState_; }

private:
    void RunPass(FSMState* state, void (FSMAction::*operation)());

    const std::string name_;
    FSMState* currentState_ = nullptr;
    std::map<int, std::unique_ptr<FSMState>> stateMap_;
};
