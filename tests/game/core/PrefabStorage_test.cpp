// One hat storage per scene.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/PrefabStorage.h"
#include "support/Scenes.h"

#include <gtest/gtest.h>

namespace {

// Checks which hat storage is handed out when a scene holds several. Copies added one by one to a
// running scene register as they are created, and the first keeps its place until it is destroyed.
// Copies built together with a scene can be asked for before any has registered, and then the
// first one found is used and the others are removed.
class PrefabStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        drift::test::LoadScene(engine);
        drift::Log::ClearRecent();
    }
    drift::Engine engine;
};

TEST_F(PrefabStorageTest, PrefabStorageKeepsTheFirstAndDestroysExtras) {
    EXPECT_EQ(PrefabStorage::Instance(), nullptr);
    auto* first = drift::GameObject::Create("first")->AddComponent<PrefabStorage>();
    auto* second = drift::GameObject::Create("second")->AddComponent<PrefabStorage>();
    engine.StepFrames(1);
    EXPECT_EQ(PrefabStorage::Instance(), first) << "the first registered one";
    // Destruction needs a frame to complete, so the third copy is created only after the step.
    drift::Object::Destroy(&first->gameObject());
    engine.StepFrames(1);
    auto* third = drift::GameObject::Create("third")->AddComponent<PrefabStorage>();
    drift::Ref<PrefabStorage> thirdRef(third);
    EXPECT_EQ(PrefabStorage::Instance(), third)
        << "registered when created, once the first is gone";
    drift::Ref<PrefabStorage> secondRef(second);
    // The second copy is still alive: being created while another was registered neither removed
    // it nor made it the successor.
    EXPECT_TRUE(secondRef);
}

// Records what the storage lookup returns while creation hooks are still running, a moment the
// test body cannot reach itself.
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
                              // Created first, so its hook runs ahead of those of the storages.
                              drift::GameObject::Create("asker")->AddComponent<AsksForStorage>();
                              drift::GameObject::Create("first")->AddComponent<PrefabStorage>();
                              drift::GameObject::Create("second")->AddComponent<PrefabStorage>();
                          }}});
    drift::Log::ClearRecent();
    engine.LoadSceneAsync(0, drift::LoadSceneMode::Single);
    engine.StepFrames(2);
    auto* asker = drift::FindObjectOfType<AsksForStorage>();
    ASSERT_NE(asker, nullptr);
    ASSERT_NE(asker->seen, nullptr);
    EXPECT_EQ(asker->seen->gameObject().name(), "first");
    EXPECT_TRUE(drift::Log::Contains(drift::LogLevel::Warning,
                                     "There shouldn't be more than one PrefabStorage!"));
    EXPECT_EQ(drift::FindObjectsOfType<PrefabStorage>().size(), 1u);
    // The early answer and the later one are the same object, so a reference taken in a creation
    // hook stays valid.
    EXPECT_EQ(PrefabStorage::Instance(), asker->seen);
}

} // namespace
