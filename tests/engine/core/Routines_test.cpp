// Routines resume at their point of the frame and stop with their owner.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace drift;

namespace {

// Runs coroutines on behaviours and checks when they resume and what ends them. Scripted notes
// each point it reaches as a Mark with its frame number and game time, and the tests look those up
// after stepping the engine. Lasting counts its ticks and, through a local with a destructor, the
// moments when its coroutine frame is unwound. Awaiting and StartsOnDestroy bring in a second
// object, for the cases where a routine's owner and its caller differ. StartRoutine runs a routine
// at once up to its first wait and returns 0 if it refuses it.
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
    // Stays -1 until the routine resumes, so "not resumed" cannot be mistaken for a count of zero
    // physics steps.
    int resumedAfterFixed = -1;

    void FixedUpdate() override { ++fixedSteps; }
    // Uses game time, which stands still at time scale 0, so differences between marks measure
    // what Wait measures.
    void Note(std::string what) { marks.push_back({std::move(what), Time::frameCount(), Time::time()}); }

    // Passes through one wait of each kind in a fixed order. A mark is written only after the wait
    // before it has ended, so a missing mark shows where the routine is held.
    Routine Sequence(float seconds) {
        Note("begin");
        co_await NextFrame();
        Note("next-frame");
        co_await Wait(seconds);
        Note("waited");
        co_await WaitUntil([this] { return ready; });
        Note("ready");
        // The outer routine stays suspended until the nested one has finished, including the frame
        // that one waits for itself.
        co_await Nested();
        Note("after-nested");
    }
    Routine Nested() {
        co_await NextFrame();
        Note("nested");
    }
    Routine AfterPhysics() {
        co_await WaitForFixedUpdate();
        // Copies the count at the moment of resuming, so the test can tell whether FixedUpdate had
        // already run in that step.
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
        // One frame with the owner in place before a test starts, so its first frame is over when
        // routines begin.
        engine.Step(1.0f / 60);
    }
    // Returns the first mark with this text, or null if the routine has not got there. The pointer
    // goes into a vector that grows as routines write marks, so use it before the next step or
    // copy the value out.
    const Mark* Find(const std::string& what) {
        for (auto& m : owner->marks)
            if (m.what == what) return &m;
        return nullptr;
    }
    Engine engine;
    Scripted* owner = nullptr;
};

// Ticks every frame. Its frame holds a local that writes to the owner when the routine is
// unwound, as locals often do: unwinding after the owner is freed is a use after free.
class Lasting : public Behaviour {
public:
    int ticks = 0;
    int unwound = 0;
    struct Touch {
        Lasting* self;
        ~Touch() { ++self->unwound; }
    };
    Routine Ticking(int frames) {
        // Lives in the coroutine frame, so its destructor runs both when the loop ends and when
        // the routine is stopped at a wait. It writes through the owner, which must still exist
        // then.
        Touch touch{this};
        for (int i = 0; i < frames; ++i) {
            co_await NextFrame();
            ++ticks;
        }
    }
};

// Awaits a routine of another object.
class Awaiting : public Behaviour {
public:
    bool after = false;
    // The handle is taken by value and so is kept in the coroutine frame while the routine is
    // suspended.
    Routine Outer(Ref<Lasting> other) {
        co_await other->Ticking(100);
        after = true;
    }
};

// Starts a routine on a sibling from its own OnDestroy.
class StartsOnDestroy : public Behaviour {
public:
    Ref<Lasting> sibling;
    // Begins with a value other than 0, so a 0 here comes from OnDestroy and not from the initial
    // state.
    Behaviour::RoutineId started = 99;
    void OnDestroy() override {
        started = sibling ? sibling->StartRoutine(sibling->Ticking(100)) : 0;
    }
};

// Covers three ways for a behaviour to go: with its object, on its own, or with an ancestor. In
// each case the routine must end inside the Destroy call, not at the end of the frame.
TEST_F(RoutineTest, RoutinesEndTheMomentDestructionIsAskedFor) {
    struct Case {
        const char* name;
        void (*destroy)(Lasting&);
    };
    const Case cases[] = {
        {"its object", [](Lasting& l) { Object::Destroy(&l.gameObject()); }},
        {"the behaviour alone", [](Lasting& l) { Object::Destroy(&l); }},
        {"a parent", [](Lasting& l) { Object::Destroy(l.gameObject().parent()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<GameObject> parent = GameObject::Create("parent");
        auto* l = GameObject::Create("child", parent.get())->AddComponent<Lasting>();
        const auto id = l->StartRoutine(l->Ticking(100));
        engine.StepFrames(2);
        c.destroy(*l);
        // The behaviour can still be read through the plain pointer, because it is removed only at
        // the end of the frame; no step lies between Destroy and these checks.
        EXPECT_FALSE(l->IsRoutineRunning(id));
        EXPECT_EQ(l->unwound, 1) << "unwound while its owner still exists";
        EXPECT_EQ(l->StartRoutine(l->Ticking(100)), 0u) << "and no new one starts";
        engine.StepFrames(2);
        Object::Destroy(parent.get());
        engine.Step(1.0f / 60);
    }
    // Counts over the whole engine, so a routine left over from any of the three cases would show
    // here.
    EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(RoutineTest, ASiblingsOnDestroyCannotStartARoutineOnADepartingBehaviour) {
    // The sibling's own OnDestroy runs first, so nothing would stop a routine started later.
    GameObject* go = GameObject::Create("pair");
    auto* lasting = go->AddComponent<Lasting>();
    auto* starter = go->AddComponent<StartsOnDestroy>();
    starter->sibling = lasting;
    Ref<StartsOnDestroy> watch = starter;
    engine.Step(1.0f / 60);
    Object::Destroy(go);
    const auto started = [&] { return watch ? watch->started : 0; };
    engine.Step(1.0f / 60);
    EXPECT_EQ(engine.routines().Count(), 0u);
    engine.StepFrames(2); // a routine left behind would resume or unwind on freed memory here
    EXPECT_EQ(started(), 0u);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "is being destroyed"));
}

// A routine belongs to the behaviour whose method made it. The refused one must not be kept
// either, or it would tick in the frames that follow.
TEST_F(RoutineTest, OnlyItsOwnerStartsARoutine) {
    auto* other = GameObject::Create("other")->AddComponent<Lasting>();
    EXPECT_EQ(owner->StartRoutine(other->Ticking(5)), 0u);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "A routine of another object"));
    engine.StepFrames(3);
    EXPECT_EQ(other->ticks, 0);
    EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(RoutineTest, ANestedRoutineOfAnotherObjectEndsTheRoutineWhenThatObjectGoes) {
    auto* awaiting = GameObject::Create("awaiting")->AddComponent<Awaiting>();
    auto* other = GameObject::Create("other")->AddComponent<Lasting>();
    const auto id = awaiting->StartRoutine(awaiting->Outer(other));
    engine.StepFrames(3);
    // The nested routine starts in the same call as the outer one and ticks once in each later
    // frame, so three frames give three ticks.
    EXPECT_EQ(other->ticks, 3);
    Object::Destroy(&other->gameObject());
    EXPECT_EQ(other->unwound, 1);
    engine.StepFrames(3);
    EXPECT_FALSE(awaiting->IsRoutineRunning(id));
    // The outer routine is ended at its wait and never goes past it. Resuming it instead would run
    // the code after the await as though the nested work had been finished.
    EXPECT_FALSE(awaiting->after);

    // Awaiting one of an object that cannot run routines is refused the same way.
    auto* asleep = GameObject::Create("asleep")->AddComponent<Lasting>();
    asleep->gameObject().SetActive(false);
    const auto refused = awaiting->StartRoutine(awaiting->Outer(asleep));
    // The check is made after some frames and on the running state, since an id may have been
    // handed out before the await was refused.
    engine.StepFrames(2);
    EXPECT_FALSE(awaiting->IsRoutineRunning(refused));
    EXPECT_EQ(asleep->ticks, 0);
}

TEST_F(RoutineTest, ResumesOnTheRightFrames) {
    const long start = Time::frameCount();
    owner->StartRoutine(owner->Sequence(0.5f));
    ASSERT_NE(Find("begin"), nullptr) << "a routine runs at once up to its first wait";
    EXPECT_EQ(Find("begin")->frame, start);
    engine.Step(1.0f / 60);
    ASSERT_NE(Find("next-frame"), nullptr);
    EXPECT_EQ(Find("next-frame")->frame, start + 1);

    const float waitedFrom = Find("next-frame")->time;
    // The wait of 0.5 s is about 30 frames, so 60 leave ample room. The routine is then held by
    // WaitUntil, because ready is still false.
    engine.StepFrames(60);
    ASSERT_NE(Find("waited"), nullptr);
    EXPECT_GE(Find("waited")->time - waitedFrom, 0.5f - 1e-4f);
    // A wait ends on the first frame at or after its time, so it may run over by up to one frame.
    // The 1e-4 allows for rounding in the summed frame times.
    EXPECT_LT(Find("waited")->time - waitedFrom, 0.5f + 1.0f / 60 + 1e-4f);
    EXPECT_EQ(Find("ready"), nullptr);

    owner->ready = true;
    engine.Step(1.0f / 60);
    ASSERT_NE(Find("ready"), nullptr);
    // Nested began in the frame that saw ready and waits for the next one, so two frames are
    // enough to finish it.
    engine.StepFrames(2);
    ASSERT_NE(Find("after-nested"), nullptr);
    // Greater than the nested frame minus one means the same frame or later: the outer routine may
    // go on in the very frame in which the nested one ends.
    EXPECT_GT(Find("after-nested")->frame, Find("nested")->frame - 1);
}

TEST_F(RoutineTest, PhysicsStepWaitResumesAfterTheStep) {
    owner->StartRoutine(owner->AfterPhysics());
    const int before = owner->fixedSteps;
    // SetUp stepped 2/60 s, which made one physics step and left 0.0133 s. Adding 0.02 gives
    // 0.0333 s, so exactly one more step falls in this frame.
    engine.Step(0.02f);
    EXPECT_EQ(owner->resumedAfterFixed, before + 1);
}

TEST_F(RoutineTest, GameWaitsStopWithTimeScaleZeroButRealWaitsGoOn) {
    owner->StartRoutine(owner->Sequence(0.1f));
    owner->StartRoutine(owner->Realtime());
    // Takes the first routine past NextFrame and into its 0.1 s wait before time is stopped.
    engine.Step(1.0f / 60);
    Time::SetTimeScale(0);
    // 60 frames are one second of real time, past the 0.5 s wait, but add nothing to game time.
    // The 10 frames at scale 1 below give 0.167 s, enough for the game wait of 0.1 s.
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
        const auto id = s->StartRoutine(s->Forever());
        engine.StepFrames(2);
        const size_t ticks = s->marks.size();
        EXPECT_EQ(ticks, 2u);
        c.stop(*s, id);
        // Taken after the stop, while even a destroyed owner still exists. In that case it reads
        // empty after the frames below, and the checks on the owner are skipped.
        Ref<Scripted> ref = s;
        engine.StepFrames(3);
        if (ref) {
            EXPECT_EQ(ref->marks.size(), ticks);
            EXPECT_FALSE(ref->IsRoutineRunning(id));
            // True only for the deactivated case. Switching the object on again must not revive
            // the routine; it would have to be started anew.
            if (!ref->gameObject().activeSelf()) {
                ref->gameObject().SetActive(true);
                engine.StepFrames(2);
                EXPECT_EQ(ref->marks.size(), ticks) << "a stopped routine does not come back";
            }
        }
    }
}

} // namespace
