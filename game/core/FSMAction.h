#pragma once
// The work a state does when entered, while current and when left. The base does nothing.
#include <string>

class FSMState;

class FSMAction {
public:
    explicit FSMAction(FSMState* owner) : owner_(owner) {}
    virtual ~FSMAction() = default;
    FSMAction(const FSMAction&) = delete;
    FSMAction& operator=(const FSMAction&) = delete;

    FSMState* GetOwner() const { return owner_; }

    virtual void OnEnter() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnFixedUpdate() {}
    // Runs before the next state becomes current, so it must not change the state.
    virtual void OnExit() {}

    // The text form used in the machine's warnings.
    virtual std::string ToString() const { return "FSMAction"; }

private:
    FSMState* const owner_;
};
