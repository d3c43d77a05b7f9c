// The object pool: spawning from templates, reuse of returned objects, the idle cap, and a
// particle burst that tells its object when it has played.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Templates.h"
#include "engine/gfx/ParticleSystem.h"
#include "support/Scenes.h"

#include <gtest/gtest.h>

using namespace drift;

namespace {

// Spawns objects from two templates through an ObjectPool and checks what comes back after they
// are returned. The Counter template shows reuse, since its component counts how often the object
// was switched on. The burst template pairs a ParticleSystem with a listener on the same object,
// so a test can see when playing ends. The fixture registers both templates before it loads a
// scene holding the pool, and clears them afterwards because the registry outlives the engine.
class Counter : public Behaviour {
public:
    int enables = 0;
    void OnEnable() override { ++enables; }
};

// Listens simply by sitting on the same object as the ParticleSystem; no test registers it
// anywhere. The count shows a repeated call as well as a missing one.
class StopListener : public Behaviour, public ParticleStopListener {
public:
    int heard = 0;
    void OnParticleSystemStopped() override { ++heard; }
};

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        Templates::Register("FX/Counter", [](GameObject& g) { g.AddComponent<Counter>(); });
        Templates::Register("FX/Burst", [](GameObject& g) {
            auto* burst = g.AddComponent<ParticleSystem>();
            // Four particles living 0.5 s make a burst of 30 frames at 60 frames a second, which
            // the burst test relies on.
            burst->count = 4;
            burst->lifetime = 0.5f;
            g.AddComponent<StopListener>();
        });
        test::LoadScene(engine,
                        [this] { pool = GameObject::Create("Pool")->AddComponent<ObjectPool>(); });
    }
    void TearDown() override {
        Templates::Clear();
        Log::SetQuiet(false);
    }
    Engine engine;
    // Points into the loaded scene, which owns the pool; set by the builder passed to LoadScene,
    // so it is usable only after SetUp.
    ObjectPool* pool = nullptr;
};

// Two enables but one build prove the reuse: the first spawn switches the object on, Return
// switches it off, and the second spawn switches it on again at the new position.
TEST_F(PoolTest, AReturnedObjectIsTheOneTheNextSpawnHandsOutSwitchedOnAgain) {
    GameObject* first = pool->Spawn("FX/Counter", {3, 4, 0});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform().position(), (Vec3{3, 4, 0}));
    EXPECT_TRUE(ObjectPool::Return(*first));
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(pool->IdleCount("FX/Counter"), 1);
    // If the second return added another idle entry, two later spawns would hand out the same
    // object.
    EXPECT_TRUE(ObjectPool::Return(*first)) << "returning twice keeps one copy";
    EXPECT_EQ(pool->IdleCount("FX/Counter"), 1);

    GameObject* again = pool->Spawn("FX/Counter", {-1, 0, 0});
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_EQ(again->transform().position(), (Vec3{-1, 0, 0}));
    EXPECT_EQ(again->GetComponent<Counter>()->enables, 2);
    EXPECT_EQ(pool->builtCount(), 1);
    EXPECT_EQ(pool->Spawn("FX/Unknown", {}), nullptr);
}

TEST_F(PoolTest, IdleObjectsBeyondTheCapAreDestroyedAndStrangersAreOnlySwitchedOff) {
    pool->maxIdlePerTemplate = 2;
    // Weak handles are needed because one of the three objects is destroyed during the test, and a
    // plain pointer to it would dangle.
    std::vector<Ref<GameObject>> spawned;
    for (int i = 0; i < 3; ++i)
        spawned.emplace_back(pool->Spawn("FX/Counter", {}));
    for (auto& g : spawned)
        ObjectPool::Return(*g);
    // The object over the cap goes at the end of a frame, so its handle reads empty only after
    // this step.
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(pool->IdleCount("FX/Counter"), 2);
    EXPECT_FALSE(spawned[2]) << "the third was destroyed";

    GameObject* stranger = GameObject::Create("Stranger");
    // False means that the object did not come from a pool. It is still switched off, so a caller
    // can use Return without knowing where the object came from.
    EXPECT_FALSE(ObjectPool::Return(*stranger));
    EXPECT_FALSE(stranger->activeSelf());
    engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(stranger->IsAlive());
}

TEST_F(PoolTest, ABurstStopsWhenItsParticlesHaveFadedAndPlaysAgainWhenReused) {
    GameObject* fx = pool->Spawn("FX/Burst", {});
    auto* burst = fx->GetComponent<ParticleSystem>();
    auto* listener = fx->GetComponent<StopListener>();
    EXPECT_TRUE(burst->isPlaying());
    ASSERT_EQ(fx->children().size(), 4u);
    // 15 frames are 0.25 s, the middle of the burst. The 16 below bring it to 31 frames, or 0.517
    // s, just past the lifetime of 0.5 s.
    engine.StepFrames(15);
    EXPECT_TRUE(burst->isPlaying());
    // The position is local, so it measures the distance from the effect itself wherever that was
    // spawned.
    const Vec3 out = fx->children()[0]->transform().localPosition();
    EXPECT_GT(out.magnitude(), 0.3f) << "the particles fly out";
    engine.StepFrames(16);
    EXPECT_FALSE(burst->isPlaying());
    EXPECT_EQ(listener->heard, 1);
    for (auto* p : fx->children())
        EXPECT_FALSE(p->activeSelf());

    // Switched off mid-burst: nobody is told, and the next enable starts a fresh burst.
    fx->SetActive(false);
    fx->SetActive(true);
    EXPECT_TRUE(burst->isPlaying());
    // This is the switch-off in mid-burst: the fresh burst has just begun, and the listener's
    // count must stay at 1 from the first.
    fx->SetActive(false);
    EXPECT_EQ(listener->heard, 1);
    EXPECT_EQ(fx->children().size(), 4u) << "particles are reused, not built again";
}

} // namespace
