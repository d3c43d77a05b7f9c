/*
 * Keeps the solving moves still to be made in a level and hands them out in order. Coming on
 * refills the queue from directionList, so a hint switched off and on again starts from the first
 * move. Reading the head and removing it are separate calls, and directionList stays whole while
 * the queue shrinks.
 */
#include "game/enemies/HintFunction.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/board/LevelObjects.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"

const std::vector<MovingDirection>* HintFunction::MovesOfLevel(int level) {
    GameManager* gm = GameManager::Instance;
    const HintClass* hint = gm ? gm->hintTotalManager.ForLevel(level) : nullptr;
    // Points into the manager's own list, so it must not be kept across another
    // HintTotalManager::Init, which clears that list.
    return hint ? &hint->directionList : nullptr;
}

void HintFunction::OnEnable() {
    const int of =
        level > 0 ? level : (GameManager::Instance ? GameManager::Instance->CurrentLevel() : 0);
    // Past the end of the table the hint has no moves: the first head request switches it off.
    if (const auto* moves = MovesOfLevel(of)) directionList = *moves;
    directionQueue.assign(directionList.begin(), directionList.end());
    checkTime = drift::Time::time();
    drift::Log::Info(
        "Hint on for level {}: {} moves, first {}", of, directionQueue.size(),
        drift::EnumName(directionQueue.empty() ? MovingDirection::STAY : directionQueue.front()));
}

void HintFunction::OnDisable() {
    drift::Log::Info("Hint off with {} moves left", directionQueue.size());
}

MovingDirection HintFunction::ReturnCurrentHead() {
    if (directionQueue.empty()) {
        if (auto* player = FindInLevel<Player>(gameObject())) player->DisableArrow();
        gameObject().SetActive(false);
        thisMove = MovingDirection::STAY;
        return thisMove;
    }
    thisMove = directionQueue.front();
    return thisMove;
}

void HintFunction::DequeueHint() {
    const float now = drift::Time::time();
    const bool repeated = now - checkTime <= kDequeueRepeat;
    // The time moves on for a refused request too: of requests at 1.00, 1.04 and 1.08 s the last
    // is also a repeat, being 0.04 s after the one before it.
    checkTime = now;
    if (repeated || directionQueue.empty()) return;
    const MovingDirection done = directionQueue.front();
    directionQueue.pop_front();
    drift::Log::Info(
        "Hint: {} made, next {}", drift::EnumName(done),
        drift::EnumName(directionQueue.empty() ? MovingDirection::STAY : directionQueue.front()));
}

MovingDirection HintFunction::ReturnLastElement() {
    thisMove = directionList.empty() ? MovingDirection::STAY : directionList.back();
    return thisMove;
}
