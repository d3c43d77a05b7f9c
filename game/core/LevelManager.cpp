#include "game/core/LevelManager.h"

#include "engine/core/Log.h"
#include "game/core/GameManager.h"

void LevelManager::Awake() {
    Result = LevelResult::NotDecided;
    GameManager* gameManager = GameManager::Instance;
    if (!gameManager) {
        drift::Log::Error("A level scene was loaded without a game manager");
        return;
    }
    gameManager->OnLevelFinishedLoading(this);
    gameManager->isNextLoadWillBeWithHint = false;
    GiveFreeSkinThisRound(kFreeSkinEveryWins);
    SetSwipeInputActive(false);
}

void LevelManager::onUpdateInGame() {}

void LevelManager::EndGame(LevelResult levelResult) {
    Result = levelResult;
    if (GameManager::Instance) GameManager::Instance->DelayedEndgame(levelResult);
}

void LevelManager::GiveFreeSkinThisRound(int afterManyRound) {
    GameManager* gameManager = GameManager::Instance;
    if (!gameManager || gameManager->freeSkinChangeCounter != afterManyRound) return;
    gameManager->freeSkinChangeCounter = 0;
    gameManager->OfferFreeSkin();
}

void LevelManager::SetSwipeInputActive(bool active) {}
