#pragma once
// The hint of a level scene: the level's solving moves as a queue whose head is the next move.
// It sits under the level's root, inactive unless the level was loaded with its hint; the
// character asks it for the arrow to show and consumes a step after each move in the hinted
// direction (game/player/Player.h). It switches itself and the arrows off once its last move
// is made, and the character switches it off after a move in any other direction.
#include "engine/core/Object.h"
#include "game/core/Types.h"
#include "game/player/MoveHint.h"

#include <deque>
#include <vector>

class HintFunction : public drift::Behaviour, public MoveHint {
public:
    // Two dequeue requests this close together (game seconds) remove one move: one stop can be
    // reported more than once.
    static constexpr float kDequeueRepeat = 0.05f;

    // The level's moves, from the game's hint table when the hint comes on.
    std::vector<MovingDirection> directionList;
    std::deque<MovingDirection> directionQueue;
    MovingDirection thisMove = MovingDirection::STAY;
    float checkTime = 0;
    // The level whose moves it takes; 0: the level the game manager's record names.
    int level = 0;

    // Takes the level's entry of the hint table and starts from its first move.
    void OnEnable() override;
    void OnDisable() override;

    // The next move, without removing it. With nothing left it switches the character's arrows
    // and itself off and answers STAY.
    MovingDirection ReturnCurrentHead() override;
    // Removes the head, unless the previous request (or the hint's start) came no more than
    // kDequeueRepeat ago. Every request's time is kept, so a burst removes at most one move.
    void DequeueHint() override;
    // The level's last move.
    MovingDirection ReturnLastElement();

    // The moves of the level being played, or null when the hint table has no line for it.
    static const std::vector<MovingDirection>* MovesOfLevel(int level);
};
