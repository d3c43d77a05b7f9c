// Single instances: duplicates destroy themselves, the template builds a missing one, and the
// instance survives scene loads when its kind says so.
#include "game/core/Singleton.h"

#include "engine/core/Engine.h"
#include "engine/core/Templates.h"

#include <gtest/gtest.h>

namespace {

// Exercises the single-instance template with two kinds: one that has a template path and outlives
// scene loads, and one with neither. Instances come from objects placed by hand, from scene
// builders or from a registered template, and the tests check which copy wins each time.
// Duplicates go away only after frames have run, so tests step the engine before counting. The
// fixture's second scene can bring its own copy, to set a level's instance against a kept one.
class Kept : public Singleton<Kept> {
public:
    static inline const SingletonAttribute singletonAttribute{"Popup/Kept", true};
    int setUps = 0;
    int awakes = 0;

protected:
    void OnAwake() override {
        ++awakes;
        // The hook also runs on a duplicate, already marked by then, so setup work has to be
        // skipped for it.
        if (!isDestroy) ++setUps;
    }
};

class Plain : public Singleton<Plain> {}; // no template, not kept

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Templates are registered globally, so they are cleared before and after each test to
        // keep one test's builder from serving another.
        drift::Templates::Clear();
        engine.SetBuildList({{"Main", [](drift::Scene&) {}},
                             {"Level", [this](drift::Scene&) {
                                  // Read when the scene is built, so a test must set the flag
                                  // before it loads the level.
                                  if (levelHasCopy)
                                      drift::GameObject::Create("copy")->AddComponent<Kept>();
                              }}});
        engine.LoadSceneAsync(0, drift::LoadSceneMode::Single);
        engine.StepFrames(1);
    }
    void TearDown() override { drift::Templates::Clear(); }
    void LoadLevel() {
        // Additive loading leaves the main scene in place, so the level can be unloaded and loaded
        // again on its own.
        engine.LoadSceneAsync(1, drift::LoadSceneMode::Additive);
        engine.StepFrames(2);
    }
    void UnloadLevel() {
        engine.UnloadSceneAsync(1);
        engine.StepFrames(2);
    }
    bool levelHasCopy = false;
    drift::Engine engine;
};

TEST_F(SingletonTest, TheSecondCopyDestroysItselfAndTheFirstStays) {
    auto* first = drift::GameObject::Create("first")->AddComponent<Kept>();
    auto* second = drift::GameObject::Create("second")->AddComponent<Kept>();
    // Taken while the copy is still alive; after the step the raw pointer may dangle, but the
    // reference turns false.
    drift::Ref<Kept> secondRef(second);
    EXPECT_EQ(Kept::Instance(), first);
    engine.StepFrames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(first->setUps, 1);
    EXPECT_EQ(Kept::Instance(), first) << "resolved again after the duplicate went";
}

TEST_F(SingletonTest, TwoCopiesBuiltInOneSceneKeepTheFirst) {
    // Here both copies exist before either creation hook runs, unlike the test above, where the
    // first is already set up when the second appears.
    engine.SetBuildList({{"Main", [](drift::Scene&) {
                              drift::GameObject::Create("a")->AddComponent<Kept>();
                              drift::GameObject::Create("b")->AddComponent<Kept>();
                          }}});
    engine.LoadSceneAsync(0, drift::LoadSceneMode::Single);
    engine.StepFrames(2);
    auto all = drift::FindObjectsOfType<Kept>();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->gameObject().name(), "a");
    EXPECT_EQ(Kept::Instance(), all[0]);
}

TEST_F(SingletonTest, AMissingInstanceIsBuiltFromItsTemplateAndSurvivesSceneLoads) {
    int builds = 0;
    drift::Templates::Register("Popup/Kept", [&](drift::GameObject& root) {
        ++builds;
        root.AddComponent<Kept>();
    });
    LoadLevel();
    // The level is made active before the instance is built, so unloading that level really tests
    // whether the instance survives.
    engine.SetActiveScene(drift::SceneManager::GetSceneByBuildIndex(1));
    // No copy exists yet, so this request runs the registered builder and names the new object
    // after the last part of the template path.
    Kept* made = Kept::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "Kept");
    EXPECT_EQ(made->setUps, 1);
    EXPECT_TRUE(Kept::Instantiated());
    drift::Ref<Kept> ref(made);
    UnloadLevel();
    LoadLevel();
    EXPECT_TRUE(ref) << "kept across scene loads";
    EXPECT_EQ(Kept::Instance(), made);
    // The second level load and the later request reused the first instance instead of building
    // another.
    EXPECT_EQ(builds, 1);
}

TEST_F(SingletonTest, ALevelsOwnCopyGivesWayToTheKeptInstance) {
    auto* kept = drift::GameObject::Create("kept")->AddComponent<Kept>();
    ASSERT_EQ(Kept::Instance(), kept);
    levelHasCopy = true;
    LoadLevel();
    EXPECT_EQ(drift::FindObjectsOfType<Kept>().size(), 1u);
    EXPECT_EQ(Kept::Instance(), kept);
}

TEST_F(SingletonTest, NoTemplateAndNoObjectGivesNoneOnEveryRequest) {
    EXPECT_EQ(Plain::Instance(), nullptr);
    // Asked twice, since the first miss must not change the answer to the second request.
    EXPECT_EQ(Plain::Instance(), nullptr);
    EXPECT_FALSE(Plain::Instantiated());
    EXPECT_EQ(Kept::Instance(), nullptr) << "a kind whose template is not registered";

    auto* plain = drift::GameObject::Create("plain")->AddComponent<Plain>();
    // Earlier misses are not remembered: an object created later is found.
    EXPECT_EQ(Plain::Instance(), plain);
    drift::Object::Destroy(&plain->gameObject());
    engine.StepFrames(1);
    EXPECT_FALSE(Plain::Instantiated());
    EXPECT_EQ(Plain::Instance(), nullptr);
}

} // namespace
