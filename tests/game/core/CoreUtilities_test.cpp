// Wait sharing, ground-plane vectors, the two-level map, saved placements and hat storage.
#include "game/core/MultiKeyDictionary.h"
#include "game/core/PrefabStorage.h"
#include "game/core/PresetPositioner.h"
#include "game/core/VectorUlti.h"
#include "game/core/Yielders.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Addresses are compared because sharing means one object per length. The length is rounded to
// hundredths first: 0.499 becomes 0.50 and finds the same wait as 0.5, while 0.51 gets its own.
TEST(Yielders, WaitsOfTheSameRoundedLengthAreShared) {
    drift::WaitAwaiter& half = Yielders::Get(0.5f);
    EXPECT_EQ(&Yielders::Get(0.5f), &half);
    EXPECT_EQ(&Yielders::Get(0.499f), &half);
    EXPECT_NE(&Yielders::Get(0.51f), &half);
    EXPECT_FLOAT_EQ(Yielders::Get(0.123f).seconds, 0.12f);
    EXPECT_EQ(half.kind, drift::WaitKind::GameSeconds);
    EXPECT_EQ(&Yielders::EndOffFrame(), &Yielders::EndOffFrame());
    EXPECT_EQ(Yielders::EndOffFrame().kind, drift::WaitKind::EndOfFrame);
}

// Awaits the same shared object twice in a row and, in the test below, from two instances. This
// works only if each routine's progress is kept outside the awaited object.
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
    engine.SetBuildList({{"Main", [](drift::Scene&) {}}});
    engine.LoadSceneAsync(0, drift::LoadSceneMode::Single);
    engine.StepFrames(1);
    auto* a = drift::GameObject::Create("a")->AddComponent<Waiter>();
    auto* b = drift::GameObject::Create("b")->AddComponent<Waiter>();
    a->StartRoutine(&Waiter::Run);
    // The 15 frame head start puts the two routines at different points of the same wait. At 60
    // frames a second half a second is about 30 frames, so after 35 frames a has waited 35 and b
    // only 20.
    engine.StepFrames(15);
    b->StartRoutine(&Waiter::Run);
    engine.StepFrames(20); // 35 frames: a is past its first wait only
    EXPECT_EQ(a->done, 1);
    EXPECT_EQ(b->done, 0);
    // Now a has run for 80 frames and b for 65, both past the 60 that two waits need.
    engine.StepFrames(45);
    EXPECT_EQ(a->done, 2);
    EXPECT_EQ(b->done, 2);
}

TEST(VectorUlti, GroundPlaneAngles) {
    struct Case {
        drift::Vec3 dir;
        float angle;
    };
    // Angles run from +X towards +Z within 0 to 360, so (1, 0, -1) gives 315 and not -45. The case
    // (-2, 5, 0) shows that height and length play no part.
    for (Case c : {Case{{1, 0, 0}, 0}, Case{{0, 0, 1}, 90}, Case{{-2, 5, 0}, 180}, Case{{0, 0, -1}, 270},
                   Case{{1, 0, -1}, 315}}) {
        EXPECT_NEAR(VectorUlti::GetAngleFromVector(c.dir), c.angle, 1e-3f);
        drift::Vec3 back = VectorUlti::GetVectorFromAngle(c.angle);
        EXPECT_NEAR(VectorUlti::GetAngleFromVector(back), c.angle, 1e-3f);
        EXPECT_FLOAT_EQ(back.y, 0);
    }
    // An empty optional or an omitted argument keeps the old component, so only y changes here.
    drift::Vec3 v = VectorUlti::Set(drift::Vec3{1, 2, 3}, std::nullopt, 7.0f);
    EXPECT_EQ(v.x, 1);
    EXPECT_EQ(v.y, 7);
    EXPECT_EQ(v.z, 3);
    // Move adds the offset, giving (2, 3, 4). The flat vector then takes z as its y and drops the
    // height 3.
    drift::Vec2 xz = VectorUlti::ToVectorXZ(VectorUlti::Move({1, 2, 3}, {1, 1, 1}));
    EXPECT_EQ(xz.x, 2);
    EXPECT_EQ(xz.y, 4);
}

TEST(MultiKeyDictionary, IndexingCreatesContainsKeyDoesNot) {
    MultiKeyDictionary<std::string, int, float> d;
    EXPECT_FALSE(d.ContainsKey("hat", 1));
    EXPECT_EQ(d.Count(), 0u) << "ContainsKey of an unknown outer key creates nothing";
    // This looks like a read but inserts an empty inner map, which raises the count from 0 to 1.
    // ContainsKey has to be checked before it.
    EXPECT_TRUE(d["hat"].empty());
    EXPECT_EQ(d.Count(), 1u);
    d["hat"][1] = 0.5f;
    EXPECT_TRUE(d.ContainsKey("hat", 1));
    EXPECT_FALSE(d.ContainsKey("hat", 2));
}

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.SetBuildList({{"Main", [](drift::Scene&) {}}});
        engine.LoadSceneAsync(0, drift::LoadSceneMode::Single);
        engine.StepFrames(1);
        // The log is shared by the whole process, so messages from the load or an earlier test
        // would otherwise remain in it.
        drift::Log::ClearRecent();
    }
    drift::Engine engine;
};

TEST_F(SceneTest, PresetPositionerRestoresTheSavedPlacementWhenActivated) {
    auto* parent = drift::GameObject::Create("parent");
    // The parent's offset keeps local and world values apart: world x 3 under a parent at 10 is
    // local x -7.
    parent->transform().SetPosition({10, 0, 0});
    auto* object = drift::GameObject::Create("child", parent);
    auto* preset = object->AddComponent<PresetPositioner>();
    object->transform().SetLocalPosition({1, 2, 0});
    object->transform().SetLocalScale({2, 2, 2});
    // Copies the object's present placement into the preset; ResetPosition goes the other way.
    preset->SetPosition();
    EXPECT_EQ(preset->presetPosition.x, 1);

    preset->canSet = true;
    object->transform().SetLocalPosition({5, 5, 5});
    object->transform().SetLocalScale({1, 1, 1});
    // The object is already active, so it is switched off first to make the next line a real
    // activation.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(object->transform().localPosition().x, 1);
    EXPECT_EQ(object->transform().localScale().x, 2);

    preset->isLocally = false; // world values
    preset->presetPosition = {3, 0, 0};
    preset->ResetPosition();
    EXPECT_EQ(object->transform().position().x, 3);
    EXPECT_EQ(object->transform().localPosition().x, -7);
}

TEST_F(SceneTest, PrefabStorageKeepsTheFirstAndDestroysExtras) {
    EXPECT_EQ(PrefabStorage::Instance(), nullptr);
    auto* first = drift::GameObject::Create("first")->AddComponent<PrefabStorage>();
    auto* second = drift::GameObject::Create("second")->AddComponent<PrefabStorage>();
    engine.StepFrames(1);
    EXPECT_EQ(PrefabStorage::Instance(), first) << "the first registered one";
    drift::Object::Destroy(&first->gameObject());
    engine.StepFrames(1);
    // The second storage is still alive, yet the third takes the free place. Registration happens
    // at creation and is not tried again for the second when the first goes.
    auto* third = drift::GameObject::Create("third")->AddComponent<PrefabStorage>();
    drift::Ref<PrefabStorage> thirdRef(third);
    EXPECT_EQ(PrefabStorage::Instance(), third) << "registered when created, once the first is gone";
    drift::Ref<PrefabStorage> secondRef(second);
    EXPECT_TRUE(secondRef);
}

class AsksForStorage : public drift::Behaviour {
public:
    PrefabStorage* seen = nullptr;
    void Awake() override { seen = PrefabStorage::Instance(); }
};

TEST(PrefabStorage, FoundInTheScenesBeforeRegisteringExtrasAreDestroyed) {
    drift::Engine engine;
    // In one scene every component exists before any creation hook runs: the asker's hook
    // finds both storages before either registered itself.
    engine.SetBuildList({{"Main", [](drift::Scene&) {
                              // The asker is created first so that its Awake asks before the
                              // storages' own hooks have run.
                              drift::GameObject::Create("asker")->AddComponent<AsksForStorage>();
                              drift::GameObject::Create("first")->AddComponent<PrefabStorage>();
                              drift::GameObject::Create("second")->AddComponent<PrefabStorage>();
                          }}});
    drift::Log::ClearRecent();
    engine.LoadSceneAsync(0, drift::LoadSceneMode::Single);
    // The second frame leaves time for the extra storage's destruction, so that the count below is
    // 1.
    engine.StepFrames(2);
    auto* asker = drift::FindObjectOfType<AsksForStorage>();
    ASSERT_NE(asker, nullptr);
    ASSERT_NE(asker->seen, nullptr);
    EXPECT_EQ(asker->seen->gameObject().name(), "first");
    EXPECT_TRUE(drift::Log::Contains(drift::LogLevel::Warning, "There shouldn't be more than one PrefabStorage!"));
    EXPECT_EQ(drift::FindObjectsOfType<PrefabStorage>().size(), 1u);
    EXPECT_EQ(PrefabStorage::Instance(), asker->seen);
}

} // namespace
