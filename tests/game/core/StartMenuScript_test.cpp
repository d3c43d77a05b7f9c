// The spare start-menu buttons: play the next scene of the build, or quit.
#include "game/core/StartMenuScript.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

namespace {

// Presses the start menu's two buttons in a build of two scenes and checks which scene stays
// loaded and whether a quit was requested. The next scene is counted from the active one, so the
// test moves the active scene along before trying the end of the list.
TEST(StartMenuScript, PlayLoadsTheNextSceneAloneAndQuitQuits) {
    drift::Engine engine;
    engine.SetBuildList({{"Menu",
                          [](drift::Scene&) {
                              drift::GameObject::Create("menu")->AddComponent<StartMenuScript>();
                          }},
                         {"Level", [](drift::Scene&) {}}});
    engine.LoadSceneAsync(0, drift::LoadSceneMode::Single);
    engine.StepFrames(1);
    auto* menu = drift::FindObjectOfType<StartMenuScript>();
    ASSERT_NE(menu, nullptr);
    menu->PlayGame();
    engine.StepFrames(2);
    ASSERT_EQ(engine.LoadedScenes().size(), 1u);
    EXPECT_EQ(engine.LoadedScenes()[0]->buildIndex(), 1);

    engine.SetActiveScene(engine.LoadedScenes()[0]);
    // Not attached to any object, so the two calls below work without an owner.
    StartMenuScript last;
    // The active scene is index 1 of two, so index 2 does not exist and the call changes nothing.
    last.PlayGame(); // nothing follows the last scene
    engine.StepFrames(2);
    EXPECT_EQ(engine.LoadedScenes()[0]->buildIndex(), 1);
    EXPECT_FALSE(engine.quitRequested());
    last.QuitGame();
    EXPECT_TRUE(engine.quitRequested());
}

} // namespace
