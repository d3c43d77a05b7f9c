#pragma once
// The game's state machine: LOBBY, IN_GAME, END_GAME and REVIVE, one action each. The game
// manager changes state directly; no events are registered.
#include "game/core/FSM.h"
#include "game/core/FSMAction.h"
#include "game/core/Types.h"

#include <vector>

class GameManager;
class FSMState;

// The chest step of the lobby: the stored reward index clamped to the table's last entry, or
// -1 when the table is empty (then no chest opens).
int ChestRewardIndex(int storedIndex, int tableSize);
// Three keys or more open the chest on every entry to the lobby.
constexpr int kKeysForChest = 3;
constexpr int kWinCoins = 100;

class GameAction : public FSMAction {
public:
    GameAction(GameManager& gameManager, FSMState* owner)
        : FSMAction(owner), gameManager(gameManager) {}

protected:
    GameManager& gameManager;
};

class LobbyAction : public GameAction {
public:
    using GameAction::GameAction;
    void OnEnter() override;
    std::string ToString() const override { return "LobbyAction"; }

private:
    void ShowChestKey();
};

class InGameAction : public GameAction {
public:
    using GameAction::GameAction;
    void OnEnter() override;
    void OnUpdate() override;
    void OnExit() override;
    std::string ToString() const override { return "InGameAction"; }
};

class EndgameAction : public GameAction {
public:
    using GameAction::GameAction;
    void OnEnter() override;
    void OnExit() override;
    void ProcessWinLose(int gold);
    std::string ToString() const override { return "EndgameAction"; }
};

class ReviveAction : public GameAction {
public:
    using GameAction::GameAction;
    static constexpr float timeCountDown = 3.0f;
    float timeCountDownLeft = 0;
    void OnEnter() override;
    std::string ToString() const override { return "ReviveAction"; }
};

class GameFSM : public FSM {
public:
    explicit GameFSM(GameManager& gameManager);

    // Values outside the four states leave the machine as it is.
    void ChangeState(GameState state);

    FSMState* lobbyGameState = nullptr;
    FSMState* inGameState = nullptr;
    FSMState* endGameState = nullptr;
    FSMState* reviveGameState = nullptr;

    std::unique_ptr<LobbyAction> lobbyGameAction;
    std::unique_ptr<InGameAction> inGameAction;
    std::unique_ptr<EndgameAction> endGameAction;
    std::unique_ptr<ReviveAction> reviveGameAction;
};
