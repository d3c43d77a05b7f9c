// Shared waits: one object per rounded length, serving every routine.
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "game/core/Yielders.h"
#include "support/Scenes.h"

#include <gtest/gtest.h>

namespace {

// Checks the shared wait objects: lengths are rounded to hundredths of a second, and equal rounded
// lengths give the same object. The second test has two routines wait on one such object at
// overlapping times, which works only if the object keeps no progress of its own.
TEST(Yielders, WaitsOfTheSameRoundedLengthAreShared) {
    drift::WaitAwaiter& half = Yielders::Get(0.5f);
    EXPECT_EQ(&Yielders::Get(0.5f), &half);
    // 0.499 rounds to 0.50, while 0.51 is already a separate length.
    EXPECT_EQ(&Yielders::Get(0.499f), &half);
    EXPECT_NE(&Yielders::Get(0.51f), &half);
    EXPECT_FLOAT_EQ(Yielders::Get(0.123f).seconds, 0.12f);
    EXPECT_EQ(half.kind, drift::WaitKind::GameSeconds);
    EXPECT_EQ(&Yielders::EndOffFrame(), &Yielders::EndOffFrame());
    EXPECT_EQ(Yielders::EndOffFrame().kind, drift::WaitKind::EndOfFrame);
}

class Waiter : public drift::Behaviour {
public:
    int done = 0;
    drift::Routine Run() {
        co_await Yielders::Get(0.5f);
        ++done;
        co_await Yielders::Get(0.5f);
        ++done;
    }
};

TEST(Yielders, ASharedWaitServesEveryRoutine) {
    drift::Engine engine;
    drift::test::LoadScene(engine);
    auto* a = drift::GameObject::Create("a")->AddComponent<Waiter>();
    auto* b = drift::GameObject::Create("b")->AddComponent<Waiter>();
    a->StartRoutine(a->Run());
    engine.StepFrames(15);
    // Started 15 frames late, so its half second, 30 frames, begins while the other routine is
    // midway through the same wait.
    b->StartRoutine(b->Run());
    engine.StepFrames(20); // 35 frames: a is past its first wait only
    EXPECT_EQ(a->done, 1);
    EXPECT_EQ(b->done, 0);
    // 80 frames in all: the first routine needs 60, the second 15 + 60 = 75.
    engine.StepFrames(45);
    EXPECT_EQ(a->done, 2);
    EXPECT_EQ(b->done, 2);
}

} // namespace
