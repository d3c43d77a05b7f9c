#pragma once
// The tutorials a level can carry (its file's `tutorial:` header, docs/levels.md), each a
// component of the level scene with its guidance objects (TutorialGuidance.h):
// - TutorialManager_Level1 teaches the first swipe;
// - TutorialManagerLevel1 teaches the first swipe and then the first smashed target;
// - TutorialManager_Event, in the level where hint and skip are free, points a stuck player to
//   those two buttons, and on a later attempt to the free hint.
// While they wait for the first move the first two keep the in-game bar hidden.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class LevelManager;
class Player;
class UIIngame;

namespace drift::level {
struct Level;
}
namespace board {
struct BoardBuild;
}

class TutorialManager : public drift::Behaviour {
public:
    // The character's speed (units a second) above which it counts as having been swiped.
    static constexpr float kMovingSpeed = 5;

    // The guidance shown when play starts.
    drift::Ref<drift::GameObject> tutGameObject;

    // The in-game state calls it each time play starts.
    virtual void ActivateTutGameObj();

    // Builds the tutorial the level's file names, with its guidance, into the level being
    // built; null when it names none.
    static TutorialManager* Build(board::BoardBuild& build);

protected:
    float PlayerSpeed();
    static UIIngame* Bar();
    // Shows or hides the in-game bar, only when that changes something.
    static void ShowBar(bool shown);
    static void SetShown(const drift::Ref<drift::GameObject>& object, bool shown);
    static bool Shown(const drift::Ref<drift::GameObject>& object);

private:
    drift::Ref<Player> player_;
};

// The first swipe: the hand shows it; once the character moves the bar comes back.
class TutorialManager_Level1 : public TutorialManager {
public:
    bool isOnce = true;
    bool isEndOne = false; // kept for the level data; not used

    void Update() override;
};

// The first swipe, then the first smashed target.
class TutorialManagerLevel1 : public TutorialManager {
public:
    static constexpr float kSecondStepDelay = 0.5f;

    drift::Ref<drift::GameObject> tutGameObject2;
    // Parts of the swipe guidance, animated by the guidance itself.
    drift::Ref<drift::GameObject> swipeTut;
    drift::Ref<drift::GameObject> swipeHand;
    drift::Ref<drift::GameObject> swipeShadow;
    bool isEndOne = false;
    bool isOnce = true;

    void Update() override;

private:
    drift::Routine EndOneLater();
    bool endOnePending_ = false;
};

// Points a stuck player to the hint and skip buttons (free in its level), and at the start of a
// later attempt to the hint. Its counter is the game manager's level9Counter.
class TutorialManager_Event : public TutorialManager {
public:
    static constexpr float kPointerDelay = 3.5f;

    // The watched target's object and the active state that, with the score equal to
    // `counter`, counts as stuck.
    drift::Ref<drift::GameObject> whichCutObject;
    bool activeOrNot = true;
    int counter = 0;
    // The pointer towards the hint and skip buttons.
    drift::Ref<drift::GameObject> tutGameObject2;
    // The hint guidance shown at the start of a later attempt.
    drift::Ref<drift::GameObject> tutorialObjHint;
    bool checkIfTouchedOtherThings = false;
    bool checkIfConditionMet = false;

    void ActivateTutorialHint();
    void Update() override;

private:
    drift::Routine ShowPointerLater();
    // A board of the in-game bar or the settings popup is open.
    static bool AnsweredThroughButtons();
    void RaiseCounter();
    // While the hint guidance is up the character takes no swipe: it is answered through the
    // buttons.
    void HoldSwipes(bool hold);
    bool holding_ = false;
};

// A tutorial slot that does nothing.
class TutorialManager_Event1 : public drift::Behaviour {};
