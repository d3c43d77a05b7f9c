/*
 * Runs a level's tutorial by polling: on each update a manager compares the player's speed, the
 * score and the open boards with what its step waits for, then shows or hides guidance objects.
 * Build picks the manager from the level's tutorial kind and fills in its guidance, which starts
 * hidden. The two swipe tutorials keep the in-game bar away until they finish and then disable
 * themselves. The third waits for a stuck position, and it can also hold the player's swipes while
 * its hint pointer is up.
 */
#include "game/enemies/TutorialManager.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/board/BoardPieces.h"
#include "game/board/LevelObjects.h"
#include "game/board/PieceKit.h"
#include "game/board/ScoreManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/enemies/HintFunction.h"
#include "game/enemies/TutorialGuidance.h"
#include "game/level/pieces/Target.h"
#include "game/player/Player.h"
#include "game/player/SwipeManager.h"
#include "game/ui/UIIngame.h"
#include "game/ui/UiController.h"

using drift::GameObject;
using drift::Ref;

namespace {

// A level without a ScoreManager counts as score 0, which reads the same as nothing hit yet.
int Score(GameObject& object) {
    auto* score = FindInLevel<ScoreManager>(object);
    return score ? score->currentScore : 0;
}

bool InGame() {
    GameManager* gm = GameManager::Instance;
    return gm &&
           gm->GameStateController().GetCurrentState() == static_cast<int>(GameState::IN_GAME);
}

} // namespace

// --- shared ---

void TutorialManager::ActivateTutGameObj() {
    SetShown(tutGameObject, true);
}

// Looks the player up once and keeps it, searching again only while there is none. With no player
// or no body the speed is 0, so callers take it as standing still.
float TutorialManager::PlayerSpeed() {
    if (!player_) player_ = FindInLevel<Player>(gameObject());
    drift::Rigidbody2D* body = player_ ? player_->rgbd.get() : nullptr;
    return body ? body->speed() : 0;
}

UIIngame* TutorialManager::Bar() {
    UiController* ui = UiController::Main();
    return ui ? ui->UIIngame.get() : nullptr;
}

// The swipe managers call this on every update, so Show runs only when the bar's state really
// differs; otherwise it would be restarted each frame.
void TutorialManager::ShowBar(bool shown) {
    if (UIIngame* bar = Bar(); bar && bar->IsShow() != shown) bar->Show(shown, true);
}

void TutorialManager::SetShown(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Reads the object's own flag, so it stays true under an inactive parent; a null reference counts
// as hidden.
bool TutorialManager::Shown(const Ref<GameObject>& object) {
    return object && object->activeSelf();
}

// --- the first swipe ---

void TutorialManager_Level1::Update() {
    // Repeated until the first move, so a bar that something else brings up is hidden again on the
    // next update.
    if (isOnce) ShowBar(false);
    if (PlayerSpeed() <= kMovingSpeed) return;
    SetShown(tutGameObject, false);
    ShowBar(true);
    // With the flag cleared, a later update would not hide the bar again.
    isOnce = false;
    SetEnabled(false);
}

// --- the first swipe, then the first target ---

void TutorialManagerLevel1::Update() {
    if (isOnce) ShowBar(false);
    // A step whose guidance is missing from the layout is skipped; the game goes on.
    if (PlayerSpeed() > kMovingSpeed && tutGameObject) {
        SetShown(tutGameObject, false);
        SetShown(tutGameObject2, true);
        // The pending flag covers the wait and isEndOne the time after it, so further frames of
        // movement do not start a second routine.
        if (!endOnePending_ && !isEndOne) {
            endOnePending_ = true;
            StartRoutine(EndOneLater());
        }
    }
    // A target hit during the delay does not end the step at once: the score is kept, and the step
    // closes on the first update after isEndOne is set.
    if (isEndOne && Score(gameObject()) > 0 && tutGameObject2) {
        SetShown(tutGameObject2, false);
        ShowBar(true);
        isOnce = false;
        if (UIIngame* bar = Bar()) bar->PauseBaitAnim();
        SetEnabled(false);
    }
}

drift::Routine TutorialManagerLevel1::EndOneLater() {
    co_await drift::Wait(kSecondStepDelay);
    // Nothing suspends between these two lines, so Update cannot run while both flags are false
    // and start the wait again.
    endOnePending_ = false;
    isEndOne = true;
}

// --- the free hint and skip ---

void TutorialManager_Event::ActivateTutorialHint() {
    SetShown(tutorialObjHint, true);
}

// Tells whether the settings pop-up or the hint or skip board is open right now; it does not
// remember one that was opened and closed.
bool TutorialManager_Event::AnsweredThroughButtons() {
    UIIngame* bar = Bar();
    UiController* ui = UiController::Main();
    const bool settings = ui && ui->PopUpSettingObj && ui->PopUpSettingObj->activeInHierarchy();
    return settings || (bar && (bar->IsHintBoardOpen() || bar->IsSkipBoardOpen()));
}

void TutorialManager_Event::RaiseCounter() {
    if (GameManager* gm = GameManager::Instance) gm->level9Counter += 1;
}

// Only a change reaches the LevelManager, so Update may ask for the same state each frame. Holding
// means swipe input inactive, hence the negation.
void TutorialManager_Event::HoldSwipes(bool hold) {
    if (hold == holding_) return;
    holding_ = hold;
    if (LevelManager* level = FindInLevel<LevelManager>(gameObject()))
        level->SetSwipeInputActive(!hold);
}

void TutorialManager_Event::Update() {
    // Only a level being played can be stuck; the lobby before it is not.
    if (!InGame()) return;
    const int score = Score(gameObject());
    // The score must match exactly. With activeOrNot false and counter 2, the pointer is due once
    // the watched target is inactive at score 2, but not if the score is already 3. Without a
    // watched object this never fires.
    if (!checkIfConditionMet && whichCutObject && whichCutObject->activeSelf() == activeOrNot &&
        score == counter) {
        StartRoutine(ShowPointerLater());
        checkIfTouchedOtherThings = true;
        // Keeps the condition from starting the routine again while the position stays the same.
        checkIfConditionMet = true;
    }
    const bool answered = AnsweredThroughButtons();
    if (checkIfTouchedOtherThings && answered) {
        SetShown(tutGameObject2, false);
        RaiseCounter();
    }
    // The hint pointer can be shown from outside without the stuck condition, so the flag is set
    // here as well; the block below needs it to release the swipes.
    if (Shown(tutorialObjHint)) {
        checkIfTouchedOtherThings = true;
        HoldSwipes(true);
    }
    if (checkIfTouchedOtherThings && (answered || PlayerSpeed() > kMovingSpeed)) {
        SetShown(tutorialObjHint, false);
        HoldSwipes(false);
        RaiseCounter();
    }
}

drift::Routine TutorialManager_Event::ShowPointerLater() {
    co_await drift::Wait(kPointerDelay);
    SetShown(tutGameObject2, true);
}

// --- building ---

namespace {

// Gives unit vectors, as BuildSwipe expects; UP and STAY both fall to the default, up.
drift::Vec2 WayOf(MovingDirection d) {
    switch (d) {
    case MovingDirection::LEFT:
        return {-1, 0};
    case MovingDirection::RIGHT:
        return {1, 0};
    case MovingDirection::DOWN:
        return {0, -1};
    default:
        return {0, 1};
    }
}

// The first move of the level's solution, which the swipe guidance shows.
MovingDirection FirstMove() {
    // UP stands in when there is no game manager, no solution for the level or an empty one; the
    // empty check must come before front().
    GameManager* gm = GameManager::Instance;
    const auto* moves = gm ? HintFunction::MovesOfLevel(gm->CurrentLevel()) : nullptr;
    return moves && !moves->empty() ? moves->front() : MovingDirection::UP;
}

GameObject* TargetObject(board::BoardBuild& b, int index) {
    // Indices count from 0 but the names from 1, so index 0 finds "Target1".
    return b.board->FindChild("Target" + std::to_string(index + 1));
}

} // namespace

TutorialManager* TutorialManager::Build(board::BoardBuild& b) {
    const drift::level::Tutorial& tutorial = b.level.tutorial;
    using drift::level::TutorialKind;
    if (tutorial.kind == TutorialKind::None) return nullptr;
    GameObject* holder = board::Child(b.root, "TutorialManager");
    // The built player's position is preferred; the level's start cell serves when no player was
    // made.
    const drift::Vec3 start = b.player ? b.player->transform().position() : b.At(b.level.start);

    if (tutorial.kind == TutorialKind::Swipe) {
        auto* manager = holder->AddComponent<TutorialManager_Level1>();
        manager->tutGameObject =
            TutorialGuidance::BuildSwipe(holder, start, WayOf(FirstMove()), "SWIPE TO SLIDE").root;
        return manager;
    }
    if (tutorial.kind == TutorialKind::SwipeTarget) {
        auto* manager = holder->AddComponent<TutorialManagerLevel1>();
        TutorialGuidance::Swipe swipe =
            TutorialGuidance::BuildSwipe(holder, start, WayOf(FirstMove()), "SWIPE TO SLIDE");
        manager->tutGameObject = swipe.root;
        // The same object as tutGameObject, so hiding either hides both.
        manager->swipeTut = swipe.root;
        manager->swipeHand = swipe.hand;
        manager->swipeShadow = swipe.trail;
        // Only the first target gets a pointer; with no targets tutGameObject2 stays unset.
        const auto targets = b.level.CellsOf(drift::level::pieces::kTarget);
        if (!targets.empty())
            manager->tutGameObject2 = TutorialGuidance::BuildWorldPointer(
                holder, b.At(targets.front()), "SMASH EVERY POT TO OPEN THE DOOR");
        return manager;
    }
    auto* manager = holder->AddComponent<TutorialManager_Event>();
    manager->whichCutObject = TargetObject(b, tutorial.target);
    manager->activeOrNot = tutorial.targetActive;
    manager->counter = tutorial.score;
    // Placed midway between the two buttons, so one hand stands for both.
    manager->tutGameObject2 = TutorialGuidance::BuildButtonPointer(
        holder, "TutHintSkip", (UIIngame::kHintX + UIIngame::kSkipX) / 2,
        "STUCK? HINT AND SKIP ARE FREE");
    manager->tutorialObjHint = TutorialGuidance::BuildButtonPointer(
        holder, "TutHint", UIIngame::kHintX, "TAKE YOUR FREE HINT");
    return manager;
}
