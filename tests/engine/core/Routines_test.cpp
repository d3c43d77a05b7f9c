// Routines resume at their point of the frame and stop with their owner.
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace drift;

namespace {

struct Mark {
    std::string what;
    long frame;
    float time;
};

class Scripted : public Behaviour {
public:
    std::vector<Mark> marks;
    int fixedSteps = 0;
    bool ready = false;
    int resumedAfterFixed = -1;

    void FixedUpdate() override { ++fixedSteps; }
    void Note(std::string what) { marks.push_back({std::move(what), Time::frameCount(), Time::time()}); }

    Routine Sequence(float seconds) {
        Note("begin");
        co_await NextFrame();
        Note("next-frame");
        co_await Wait(seconds);
        Note("waited");
        co_await WaitUntil([this] { return ready; });
        Note("ready");
        co_await Nested();
        Note("after-nested");
    }
    Routine Nested() {
        co_await NextFrame();
        Note("nested");
    }
    Routine AfterPhysics() {
        co_await WaitForFixedUpdate();
        resumedAfterFixed = fixedSteps;
    }
    Routine Forever() {
        for (;;) {
            co_await NextFrame();
            Note("tick");
        }
    }
    Routine Realtime() {
        co_await WaitRealtime(0.5f);
        Note("real");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.SetBuildList({{"Main", [](Scene&) {}}});
        engine.LoadSceneAsync(0);
        engine.Step(1.0f / 60);
        owner = GameObject::Create("owner")->AddComponent<Scripted>();
        engine.Step(1.0f / 60);
    }
    const Mark* Find(const std::string& what) {
        for (auto& m : owner->marks)
            if (m.what == what) return &m;
        return nullptr;
    }
    Engine engine;
    Scripted* owner = nullptr;
};

TEST_F(RoutineTest, ResumesOnTheRightFrames) {
    const long start = Time::frameCount();
    owner->StartRoutine(&Scripted::Sequence, 0.5f);
    ASSERT_NE(Find("begin"), nullptr) << "a routine runs at once up to its first wait";
    EXPECT_EQ(Find("begin")->frame, start);
    engine.Step(1.0f / 60);
    ASSERT_NE(Find("next-frame"), nullptr);
    EXPECT_EQ(Find("next-frame")->frame, start + 1);

    const float waitedFrom = Find("next-frame")->time;
    engine.StepFrames(60);
    ASSERT_NE(Find("waited"), nullptr);
    EXPECT_GE(Find("waited")->time - waitedFrom, 0.5f - 1e-4f);
    EXPECT_LT(Find("waited")->time - waitedFrom, 0.5f + 1.0f / 60 + 1e-4f);
    EXPECT_EQ(Find("ready"), nullptr);

    owner->ready = true;
    engine.Step(1.0f / 60);
    ASSERT_NE(Find("ready"), nullptr);
    engine.StepFrames(2);
    ASSERT_NE(Find("after-nested"), nullptr);
    EXPECT_GT(Find("after-nested")->frame, Find("nested")->frame - 1);
}

TEST_F(RoutineTest, PhysicsStepWaitResumesAfterTheStep) {
    owner->StartRoutine(&Scripted::AfterPhysics);
    const int before = owner->fixedSteps;
    engine.Step(0.02f);
    EXPECT_EQ(owner->resumedAfterFixed, before + 1);
}

TEST_F(RoutineTest, GameWaitsStopWithTimeScaleZeroButRealWaitsGoOn) {
    owner->StartRoutine(&Scripted::Sequence, 0.1f);
    owner->StartRoutine(&Scripted::Realtime);
    engine.Step(1.0f / 60);
    Time::SetTimeScale(0);
    engine.StepFrames(60);
    EXPECT_EQ(Find("waited"), nullptr);
    EXPECT_NE(Find("real"), nullptr);
    Time::SetTimeScale(1);
    engine.StepFrames(10);
    EXPECT_NE(Find("waited"), nullptr);
}

TEST_F(RoutineTest, StopsWithItsOwnerAndOnRequest) {
    struct Case {
        const char* name;
        void (*stop)(Scripted&, Behaviour::RoutineId);
    };
    const Case cases[] = {
        {"stop one", [](Scripted& s, Behaviour::RoutineId id) { s.StopRoutine(id); }},
        {"stop all", [](Scripted& s, Behaviour::RoutineId) { s.StopAllRoutines(); }},
        {"deactivate", [](Scripted& s, Behaviour::RoutineId) { s.gameObject().SetActive(false); }},
        {"destroy", [](Scripted& s, Behaviour::RoutineId) { Object::Destroy(&s.gameObject()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* s = GameObject::Create(c.name)->AddComponent<Scripted>();
        const auto id = s->StartRoutine(&Scripted::Forever);
        engine.StepFrames(2);
        const size_t ticks = s->marks.size();
        EXPECT_EQ(ticks, 2u);
        c.stop(*s, id);
        Ref<Scripted> ref = s;
        engine.StepFrames(3);
        if (ref) {
            EXPECT_EQ(ref->marks.size(), ticks);
            EXPECT_FALSE(ref->IsRoutineRunning(id));
            if (!ref->gameObject().activeSelf()) {
                ref->gameObject().SetActive(true);
                engine.StepFrames(2);
                EXPECT_EQ(ref->marks.size(), ticks) << "a stopped routine does not come back";
            }
        }
    }
}

} // namespace
