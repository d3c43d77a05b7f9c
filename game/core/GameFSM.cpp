/*
 * Gives each of the four game states one action whose hooks tell the GameManager what to show,
 * play or count. ChangeState runs the old state's exit and the new state's enter before it
 * returns, and the level's end depends on that: EndgameAction reads the level and its result and
 * raises levelEnded before the manager advances the record. InGameAction also passes each update
 * on to the level.
 */
#include "game/core/GameFSM.h"

#include "engine/core/Log.h"
#include "game/core/FSMState.h"
#include "game/core/GameEvents.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/Profile.h"
#include "game/data/ProgressSaveLoad.h"
#include "game/enemies/TutorialManager.h"
#include "game/ui/UIIngame.h"

#include <algorithm>

int ChestRewardIndex(int storedIndex, int tableSize) {
    // An empty table is ruled out first, because clamp needs a low bound no higher than the high
    // one. With 5 entries a stored 7 gives 4 and a stored -2 gives 0.
    if (tableSize <= 0) return -1;
    return std::clamp(storedIndex, 0, tableSize - 1);
}

GameFSM::GameFSM(GameManager& gameManager) : FSM("Game FSM") {
    lobbyGameState = AddState(static_cast<int>(GameState::LOBBY));
    inGameState = AddState(static_cast<int>(GameState::IN_GAME));
    endGameState = AddState(static_cast<int>(GameState::END_GAME));
    reviveGameState = AddState(static_cast<int>(GameState::REVIVE));

    // Each action is built after its state, which it takes as owner so that AddAction does not
    // warn. The states keep plain pointers; the unique_ptr members here keep the actions alive.
    lobbyGameAction = std::make_unique<LobbyAction>(gameManager, lobbyGameState);
    inGameAction = std::make_unique<InGameAction>(gameManager, inGameState);
    endGameAction = std::make_unique<EndgameAction>(gameManager, endGameState);
    reviveGameAction = std::make_unique<ReviveAction>(gameManager, reviveGameState);

    lobbyGameState->AddAction(lobbyGameAction.get());
    inGameState->AddAction(inGameAction.get());
    endGameState->AddAction(endGameAction.get());
    reviveGameState->AddAction(reviveGameAction.get());
}

void GameFSM::ChangeState(GameState state) {
    switch (state) {
    case GameState::LOBBY:
        ChangeToState(lobbyGameState);
        break;
    case GameState::REVIVE:
        ChangeToState(reviveGameState);
        break;
    case GameState::IN_GAME:
        ChangeToState(inGameState);
        break;
    case GameState::END_GAME:
        ChangeToState(endGameState);
        break;
    default:
        break;
    }
}

// --- LOBBY ---

void LobbyAction::OnEnter() {
    if (gameManager.Profile().GetKey() >= kKeysForChest) ShowChestKey();
    gameManager.ShowLobbyBars();
    ProgressSaveLoad::ReachedThisLevel(gameManager.CurrentLevel());
    drift::Log::Info("Level {}", gameManager.CurrentLevel());
    gameManager.PlayBGM();
}

void LobbyAction::ShowChestKey() {
    PlayerDataManager* playerData = gameManager.GetPlayerDataManager();
    if (!playerData) return;
    const DataRewardEndGame* table = playerData->dataRewardEndGame;
    const int size = table ? static_cast<int>(table->Datas.size()) : 0;
    const int index = ChestRewardIndex(playerData->GetCurrentIndexRewardEndGame(), size);
    if (index < 0) {
        drift::Log::Warn("No end-of-level reward to put in the chest");
        return;
    }
    gameManager.OpenChestKey(table->Datas[index]);
}

// --- IN_GAME ---

void InGameAction::OnEnter() {
    // The counter grows with losses and resets and goes back to 0 on a win, so the bait animation
    // runs for a player who is stuck.
    gameManager.ShowInGameBars(gameManager.resetAdsBaitCounter >= kAdsBaitThreshold);
    LevelManager* levelManager = gameManager.CurrentLevelManager();
    TutorialManager* tutorial = levelManager ? levelManager->tutorialManager.get() : nullptr;
    if (tutorial) tutorial->ActivateTutGameObj();
    // The free hint's level shows its hint guidance to a player it pointed at the buttons before.
    if (gameManager.CurrentLevel() == UIIngame::kFreeHelpLevel && gameManager.level9Counter > 0)
        if (auto* event = dynamic_cast<TutorialManager_Event*>(tutorial))
            event->ActivateTutorialHint();
}

void InGameAction::OnUpdate() {
    if (LevelManager* levelManager = gameManager.CurrentLevelManager())
        levelManager->onUpdateInGame();
}

void InGameAction::OnExit() {
    // LobbyAction has no exit step, so music started in the lobby can play on into the level; it
    // is stopped here when play is left.
    gameManager.StopBGM();
}

// --- END_GAME ---

void EndgameAction::OnEnter() {
    // The result comes from the level manager, so it must be set there before END_GAME is entered.
    // A win hands 100 coins to the win screen, anything else 0.
    LevelManager* levelManager = gameManager.CurrentLevelManager();
    const bool won = levelManager && levelManager->Result == LevelResult::Win;
    ProcessWinLose(won ? kWinCoins : 0);
    gameManager.StopLoopsAndVibrateForEnd();
}

void EndgameAction::ProcessWinLose(int gold) {
    LevelManager* levelManager = gameManager.CurrentLevelManager();
    const LevelResult result = levelManager ? levelManager->Result : LevelResult::NotDecided;
    const int level = gameManager.CurrentLevel();
    switch (result) {
    case LevelResult::Lose:
        gameManager.ShowLoseScreen();
        gameManager.resetAdsBaitCounter += 1;
        gameManager.loseRetryInterCounter += 1;
        break;
    case LevelResult::Win:
        // False means no skin trial panel took the win screen's place; only such wins count here.
        if (!gameManager.ShowWinScreen(gold)) gameManager.freeSkinChangeCounter += 1;
        ProgressSaveLoad::WonThisLevel(level);
        gameManager.resetAdsBaitCounter = 0;
        gameManager.level9Counter = 0;
        break;
    case LevelResult::NotDecided:
        // An undecided level opens no screen and raises no event, though OnEnter still stops the
        // sound loops afterwards.
        return;
    }
    // Sound and analytics hear of it; the record has not moved on yet.
    if (GameEvents* events = GameEvents::Current())
        events->levelEnded.Raise({level, gameManager.dataLevel.displayLevel, result});
}

void EndgameAction::OnExit() {
    gameManager.StopBGM();
}

// --- REVIVE ---

void ReviveAction::OnEnter() {
    // One ReviveAction serves every revive of the run, so the count is put back to 3 seconds on
    // each entry.
    timeCountDownLeft = timeCountDown;
    gameManager.EnableJoystick(true);
}
