// The generic state machine: states, transitions, actions and the pass rule.
#include "engine/core/Log.h"
#include "game/core/FSM.h"
#include "game/core/FSMAction.h"
#include "game/core/FSMState.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Shared by all steps, so the order of calls across different states can be compared as one list.
std::vector<std::string> journal;

class Step : public FSMAction {
public:
    Step(FSMState* owner, std::string label) : FSMAction(owner), label(std::move(label)) {}
    std::string label;
    std::function<void()> onEnter;
    void OnEnter() override {
        // Written before the callback runs, so whatever the callback sets off is listed after this
        // entry.
        journal.push_back(label + ".enter");
        if (onEnter) onEnter();
    }
    void OnUpdate() override { journal.push_back(label + ".update"); }
    void OnLateUpdate() override { journal.push_back(label + ".late"); }
    void OnFixedUpdate() override { journal.push_back(label + ".fixed"); }
    void OnExit() override { journal.push_back(label + ".exit"); }
    // The state's warnings quote this text, as in "This state already contains Step mine".
    std::string ToString() const override { return "Step " + label; }
};

class FSMTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture builds a new FSM for each test, but the journal and the log are global and
        // have to be emptied by hand.
        journal.clear();
        drift::Log::ClearRecent();
    }
    FSM fsm{"test"};
};

TEST_F(FSMTest, ADuplicateStateIdIsRefusedAndTheFirstStateKept) {
    FSMState* first = fsm.AddState(4);
    ASSERT_NE(first, nullptr);
    // A refused id yields null, so a caller that may repeat an id must check the result before
    // adding actions.
    EXPECT_EQ(fsm.AddState(4), nullptr);
    EXPECT_TRUE(drift::Log::Contains(drift::LogLevel::Warning, "The FSM already contains: 4"));
    EXPECT_EQ(fsm.GetState(4), first);

    // An unknown id leaves the machine without a state, which GetCurrentState reports as -1. A
    // later Start with a known id still works.
    fsm.Start(9);
    EXPECT_TRUE(drift::Log::Contains(drift::LogLevel::Warning, "The FSM doesn't contain: 9"));
    EXPECT_EQ(fsm.GetCurrentState(), -1);
    fsm.Start(4);
    EXPECT_EQ(fsm.GetCurrentState(), 4);
}

TEST_F(FSMTest, PassesRunTheCurrentStatesActionsInOrderAndChangingExitsThenEnters) {
    FSMState* a = fsm.AddState(0);
    FSMState* b = fsm.AddState(1);
    // Naming the owner in the constructor does not register the step; AddAction does that. The
    // states receive plain pointers, and the steps stay owned by the test body.
    Step a1(a, "a1"), a2(a, "a2"), b1(b, "b1");
    a->AddAction(&a1);
    a->AddAction(&a2);
    b->AddAction(&b1);

    fsm.Update(); // no state yet: nothing
    // A state can be entered this way without calling Start first.
    fsm.ChangeToState(a);
    fsm.Update();
    fsm.LateUpdate();
    fsm.FixedUpdate();
    fsm.ChangeToState(b);
    fsm.ChangeToState(b); // the same state again: left and entered again
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a1.enter", "a2.enter", "a1.update", "a2.update", "a1.late",
                                        "a2.late", "a1.fixed", "a2.fixed", "a1.exit", "a2.exit",
                                        "b1.enter", "b1.exit", "b1.enter"}));
}

TEST_F(FSMTest, AnActionThatChangesStateEndsItsOwnStatesPass) {
    FSMState* a = fsm.AddState(0);
    FSMState* b = fsm.AddState(1);
    Step a1(a, "a1"), a2(a, "a2"), b1(b, "b1");
    a->AddAction(&a1);
    a->AddAction(&a2);
    b->AddAction(&b1);
    // The change happens inside a's enter pass. Both of a's actions are exited and b1 is entered
    // before the callback returns; the outer pass must then stop, or "a2.enter" would come last.
    // An OnExit must therefore cope with an action that was not entered.
    a1.onEnter = [&] { fsm.ChangeToState(b); };

    fsm.ChangeToState(a);
    EXPECT_EQ(journal, (std::vector<std::string>{"a1.enter", "a1.exit", "a2.exit", "b1.enter"}))
        << "a2 is never entered";
    EXPECT_EQ(fsm.GetCurrentState(), 1);
}

TEST_F(FSMTest, AnActionAddedDuringAPassRunsInThatPass) {
    FSMState* a = fsm.AddState(0);
    Step a1(a, "a1"), late(a, "late");
    a->AddAction(&a1);
    // The list grows while it is being walked, so the pass has to notice the new length and must
    // not rely on iterators that an insertion can invalidate.
    a1.onEnter = [&] { a->AddAction(&late); };
    fsm.ChangeToState(a);
    EXPECT_EQ(journal, (std::vector<std::string>{"a1.enter", "late.enter"}));
}

TEST_F(FSMTest, ActionListWarnsOfDuplicatesAndForeignActions) {
    FSMState* a = fsm.AddState(0);
    FSMState* b = fsm.AddState(1);
    Step mine(a, "mine"), foreign(b, "foreign");
    a->AddAction(&mine);
    a->AddAction(&mine);
    EXPECT_TRUE(
        drift::Log::Contains(drift::LogLevel::Warning, "This state already contains Step mine"));
    a->AddAction(&foreign);
    EXPECT_TRUE(
        drift::Log::Contains(drift::LogLevel::Warning, "This state doesn't own Step foreign"));
    // The two warnings differ in effect: the repeated action is not added a second time, while the
    // foreign one is.
    EXPECT_EQ(a->GetActions(), (std::vector<FSMAction*>{&mine, &foreign})) << "added all the same";

    // The result tells whether something was removed, so the second call for the same action
    // returns false.
    EXPECT_TRUE(a->RemoveAction(&mine));
    EXPECT_FALSE(a->RemoveAction(&mine));
    EXPECT_EQ(a->GetActions(), (std::vector<FSMAction*>{&foreign}));
}

TEST_F(FSMTest, EventsFollowTransitionsAndWarnWhenThereIsNone) {
    FSMState* a = fsm.AddState(0);
    FSMState* b = fsm.AddState(1);
    FSMState* c = fsm.AddState(2);
    fsm.SendEvent(7); // no current state: ignored without a word
    EXPECT_TRUE(drift::Log::Recent().empty());

    a->AddTransition(7, b);
    a->AddTransition(7, c);
    EXPECT_TRUE(
        drift::Log::Contains(drift::LogLevel::Error, "state 0 already contains transition for 7"));
    EXPECT_EQ(a->GetTransition(7), b) << "the first transition is kept";

    fsm.ChangeToState(a);
    // Resolving only looks up the target. The machine is still in a afterwards, which is why the
    // event sent next can still follow a's transition.
    EXPECT_EQ(fsm.ResolveTransition(7), b);
    EXPECT_EQ(fsm.ResolveTransition(8), nullptr);
    a->SendEvent(7);
    EXPECT_EQ(fsm.GetCurrentState(), 1);
    // The machine is now in b, which has no transition for 7, so the event that worked a moment
    // ago leaves the state alone and is reported.
    fsm.SendEvent(7);
    EXPECT_TRUE(drift::Log::Contains(
        drift::LogLevel::Warning, "The current state 1 of FSM test has no transition for event 7"));
    EXPECT_EQ(fsm.GetCurrentState(), 1);
}

TEST_F(FSMTest, AStateWithoutActionsCanBeEnteredAndLeft) {
    FSMState* empty = fsm.AddState(0);
    FSMState* other = fsm.AddState(1);
    fsm.ChangeToState(empty);
    fsm.Update();
    fsm.ChangeToState(other);
    EXPECT_EQ(fsm.GetCurrentState(), 1);
    EXPECT_TRUE(journal.empty());
}

} // namespace
