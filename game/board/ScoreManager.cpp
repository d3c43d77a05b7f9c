/*
 * Keeps the score and life counts that decide a level, with the target total taken once at start
 * from the objects tagged "CutObject".
 */
#include "game/board/ScoreManager.h"

#include "game/board/BoardSounds.h"
#include "game/board/GateScript.h"
#include "game/board/LevelObjects.h"

using namespace drift;

void ScoreManager::Start() {
    scoreToEndOfThisLevel =
        static_cast<int>(GameObject::FindGameObjectsWithTag("CutObject").size());
    lifeLeft = lifeBeginning;
}

void ScoreManager::receiveDamage() {
    lifeLeft -= 1;
}

void ScoreManager::IncreaseScore() {
    currentScore += 1;
    BoardSounds::VibrateHitCutObject();
}

void ScoreManager::checkGateAndOpen() {
    // With 3 targets this passes at a score of exactly 3, and isDoorOpened stops repeats.
    if (currentScore != scoreToEndOfThisLevel || isDoorOpened) return;
    if (!gate) gate = FindInLevel<GateScript>(gameObject());
    if (auto* exit = gate.get()) exit->openDoor();
    isDoorOpened = true;
}

bool ScoreManager::checkLoseLevel() const {
    return lifeLeft <= 0;
}
