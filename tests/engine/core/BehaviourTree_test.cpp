// Behaviour-tree timing, with the two-gun script as the reference rhythm.
#include "engine/core/BehaviourTree.h"
#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace drift;

namespace {

struct Shot {
    std::string gun;
    double at;
};

TEST(BehaviourTree, TwoGunsKeepTheirRhythm) {
    GameObject enemy("enemy"); // owns the actions
    std::vector<Shot> shots;
    double now = 0;
    auto shoot = [&](std::string what) {
        return BT::Action(enemy, "Shoot", [&shots, &now, what] { shots.push_back({what, now}); });
    };
    auto face = [&](const char* label) { return BT::Action(enemy, label, [] {}); };

    BT::Tree gun1(BT::Sequence("sequence", {face("Move up"), shoot("1 UP"), BT::Wait(1.0f),
                                            face("Move right"), shoot("1 RIGHT"), BT::Wait(1.0f)}));
    bool isDelay = true;
    BT::Tree gun2(BT::Sequence(
        "sequence",
        {BT::Selector("selector",
                      {BT::Sequence({BT::Condition(enemy, " 1",
                                                   [&] {
                                                       const bool was = isDelay;
                                                       isDelay = false;
                                                       return was;
                                                   }),
                                     BT::Wait(0.5f)}),
                       BT::Sequence({BT::Wait(1.0f), face("Move left"), shoot("2 LEFT"),
                                     BT::Wait(1.0f), face("Move right"), shoot("2 DOWN")})})}));

    // Ticked once per physics step of 0.02 s for a little over six seconds. A tree that ends on
    // a wait starts again on the next tick, so a shot may come one step late, but the rhythm
    // never drifts: every shot is within one step of its beat.
    for (int step = 0; step <= 310; ++step) {
        now = step * 0.02;
        gun1.Tick(step == 0 ? 0.0f : 0.02f);
        gun2.Tick(step == 0 ? 0.0f : 0.02f);
    }
    const std::vector<std::pair<std::string, double>> expected{
        {"1 UP", 0},     {"1 RIGHT", 1},  {"2 LEFT", 1.5}, {"1 UP", 2},    {"2 DOWN", 2.5},
        {"1 RIGHT", 3},  {"2 LEFT", 3.5}, {"1 UP", 4},     {"2 DOWN", 4.5}, {"1 RIGHT", 5},
        {"2 LEFT", 5.5}, {"1 UP", 6},
    };
    ASSERT_EQ(shots.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shots[i].gun, expected[i].first);
        EXPECT_GE(shots[i].at, expected[i].second - 1e-9);
        EXPECT_LE(shots[i].at, expected[i].second + 0.02 + 1e-9);
    }
    EXPECT_FALSE(isDelay);
}

TEST(BehaviourTree, SequenceResumesTheChildThatAnsweredContinue) {
    GameObject enemy("enemy");
    std::vector<std::string> calls;
    int pending = 2;
    BT::Tree tree(BT::Sequence({
        BT::Action(enemy, "first", [&] { calls.push_back("first"); }),
        BT::Action(enemy, "slow",
                   [&] {
                       calls.push_back("slow");
                       return pending-- > 0 ? BT::Status::Continue : BT::Status::Success;
                   }),
        BT::Action(enemy, "last", [&] { calls.push_back("last"); }),
    }));
    EXPECT_EQ(tree.Tick(0.02f), BT::Status::Continue);
    EXPECT_EQ(tree.Tick(0.02f), BT::Status::Continue);
    EXPECT_EQ(tree.Tick(0.02f), BT::Status::Success);
    tree.Tick(0.02f); // starts again from the first child
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "slow", "slow", "slow", "last", "first",
                                               "slow", "last"}));
}

TEST(BehaviourTree, FailuresSelectorsAndEmptyTrees) {
    GameObject enemy("enemy");
    int fallback = 0;
    BT::Tree tree(BT::Selector({
        BT::Sequence({BT::Condition(enemy, [] { return false; }), BT::Action(enemy, [] {})}),
        BT::Action(enemy, [&] { ++fallback; }),
    }));
    EXPECT_EQ(tree.Tick(0.02f), BT::Status::Success);
    EXPECT_EQ(fallback, 1);

    BT::Tree failing(BT::Sequence({BT::Action(enemy, [] { return BT::Status::Failure; })}));
    EXPECT_EQ(failing.Tick(0.02f), BT::Status::Failure);
    EXPECT_EQ(BT::Tree().Tick(0.02f), BT::Status::Failure);
}

} // namespace
