/*
 * Carries a level scene from loading to its result. Awake finds the pieces, reports to the game
 * manager and leaves the level waiting in the lobby with swipes off; onUpdateInGame then tests for
 * loss and win. The result goes out through EndGame, and isEndableLevel keeps a decided level from
 * being decided again.
 */
#include "game/core/LevelManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/board/GateScript.h"
#include "game/board/ScoreManager.h"
#include "game/core/GameManager.h"
#include "game/enemies/HintFunction.h"
#include "game/player/Player.h"
#include "game/player/SwipeManager.h"
#include "game/ui/UiController.h"

void LevelManager::Awake() {
    Result = LevelResult::NotDecided;
    if (!player)
        if (drift::GameObject* tagged = drift::GameObject::FindWithTag("Player"))
            player = tagged->GetComponent<Player>();
    // The level's own pieces, when the scene did not wire them.
    if (!scoreManager) scoreManager = gameObject().GetComponentInChildren<ScoreManager>(true);
    if (!swipeManager) swipeManager = gameObject().GetComponentInChildren<SwipeManager>(true);
    if (!gate) gate = gameObject().GetComponentInChildren<GateScript>(true);
    if (!hintFunction) hintFunction = gameObject().GetComponentInChildren<HintFunction>(true);
    GameManager* gameManager = GameManager::Instance;
    if (!gameManager) {
        drift::Log::Error("A level scene was loaded without a game manager");
        return;
    }
    const bool withHint = gameManager->isNextLoadWillBeWithHint;
    if (hintFunction) hintFunction->gameObject().SetActive(withHint);
    // The notice only for a hint that has moves to show.
    if (withHint && hintFunction && !hintFunction->directionQueue.empty())
        if (UiController* ui = gameManager->GetUiController()) ui->OpenPopUpWarningHint();
    gameManager->OnLevelFinishedLoading(this);
    // The request serves one load. It is cleared after OnLevelFinishedLoading, so the flag is
    // still set when that call begins.
    gameManager->isNextLoadWillBeWithHint = false;
    GiveFreeSkinThisRound(kFreeSkinEveryWins);
    SetSwipeInputActive(false);
    gameManager->ShowLobbyPlayArea();
}

float LevelManager::LevelTime() const {
    // Step 1 counts as time 0, hence the minus one: with a step of 0.02 s, 51 steps give 1 s.
    return static_cast<float>(physicsSteps - 1) * drift::Time::fixedDeltaTime();
}

void LevelManager::onUpdateInGame() {
    // While the game is paused (settings, the level selector, an advert) swipes are not moves.
    if (swipeManager && player && swipeManager->gameObject().activeSelf() &&
        drift::Time::timeScale() > 0)
        swipeManager->fastSwipe(*player);

    // Clearing isEndableLevel in this branch also blocks the win test below, which is how a loss
    // beats the exit in the same frame. The character is stopped before it is moved off the board.
    if (scoreManager && scoreManager->checkLoseLevel() && isEndableLevel) {
        StopPlayer();
        if (player) player->transform().SetPosition(kDeadPosition);
        EndGame(LevelResult::Lose);
        isEndableLevel = false;
    }

    // Runs before the win test, so that test sees the gate as this frame's check left it.
    if (scoreManager) scoreManager->checkGateAndOpen();

    if (gate && gate->isHereAndGateOpen && isEndableLevel) {
        StopPlayer();
        EndGame(LevelResult::Win);
        isEndableLevel = false;
    }
}

void LevelManager::StopPlayer() {
    if (!player) return;
    player->changeToNotAcceptMoveInput();
    player->StopAllCoroutineOfThis();
}

void LevelManager::EndGame(LevelResult levelResult) {
    // The result is readable at once, while the game manager is left to end the level after its
    // delay.
    Result = levelResult;
    if (GameManager::Instance) GameManager::Instance->DelayedEndgame(levelResult);
}

void LevelManager::GiveFreeSkinThisRound(int afterManyRound) {
    GameManager* gameManager = GameManager::Instance;
    // Only an exact match offers the trial: with 5 asked for, a counter of 4 or 6 does nothing.
    // The reset starts a new count, so the next load does not offer it again.
    if (!gameManager || gameManager->freeSkinChangeCounter != afterManyRound) return;
    gameManager->freeSkinChangeCounter = 0;
    gameManager->OfferFreeSkin();
}

void LevelManager::SetSwipeInputActive(bool active) {
    // onUpdateInGame tests this object's active state before it passes swipes on.
    if (swipeManager) swipeManager->gameObject().SetActive(active);
}
