#pragma once
// One in each level scene: reports the scene to the game manager when it is created and decides
// the level's result, once per loaded scene.
#include "engine/core/Object.h"
#include "game/core/Types.h"

#include <string>

class GateScript;
class HintFunction;
class Player;
class ScoreManager;
class SwipeManager;
class TutorialManager;

class LevelManager : public drift::Behaviour {
public:
    LevelResult Result = LevelResult::NotDecided;

    // Wired by the level builder.
    drift::Ref<ScoreManager> scoreManager;
    drift::Ref<SwipeManager> swipeManager;
    drift::Ref<GateScript> gate;
    // The level's tutorial, when its file names one.
    drift::Ref<TutorialManager> tutorialManager;
    // Found at creation: the object tagged "Player".
    drift::Ref<Player> player;
    // Found at creation among the level's objects; switched on only for a load with the hint.
    drift::Ref<HintFunction> hintFunction;

    bool isEndableLevel = true;
    // The level's one-line introduction of what is new in it, for the lobby; may be empty.
    std::string tutorialNote;

    // The level's clock: physics steps since the scene's first one, whatever the game's state
    // (the enemies' trees tick from that step on, in the lobby as in play).
    long physicsSteps = 0;
    // Seconds of level time of the latest physics step; the first step is at 0.
    float LevelTime() const;

    void Awake() override;
    void FixedUpdate() override { ++physicsSteps; }

    // The per-frame check of the IN_GAME state: swipes, then loss, then the exit gate. A loss
    // found in a frame wins over reaching the exit in the same frame.
    void onUpdateInGame();
    void EndGame(LevelResult levelResult);
    void Revive() { Result = LevelResult::NotDecided; }
    LevelResult CheckGameResult() const { return Result; }
    // Offers a free skin trial when the game manager's win counter has reached the given count.
    void GiveFreeSkinThisRound(int afterManyRound);

    // The swipe input is off in the lobby and on while playing; while it is off no swipe
    // reaches the character.
    void SetSwipeInputActive(bool active);

    // Where a dead character is put, off the board.
    static constexpr drift::Vec3 kDeadPosition{99, 99, 0};

private:
    void StopPlayer();
};
