/*
 * Moves from the active scene to the next build index, or asks the engine to quit.
 */
#include "game/core/StartMenuScript.h"

#include "engine/core/Log.h"

void StartMenuScript::PlayGame() {
    drift::Engine& engine = drift::Engine::Get();
    const drift::Scene* active = engine.activeScene();
    // With no active scene the index counts as 0, so scene 1 is next.
    const int next = (active ? active->buildIndex() : 0) + 1;
    if (next >= engine.sceneCountInBuildSettings()) {
        drift::Log::Warn("No scene after build index {} to play", next - 1);
        return;
    }
    engine.LoadSceneAsync(next, drift::LoadSceneMode::Single);
}

void StartMenuScript::QuitGame() {
    drift::Engine::Get().Quit();
}
