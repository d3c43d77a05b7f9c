#pragma once
// Turns the first finger's drag into swipes. It has no per-frame work of its own: the level
// manager calls fastSwipe once per in-game frame, before it checks for a win or a loss.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class Player;

class SwipeManager : public drift::Behaviour {
public:
    drift::Vec2 startTouchPosition{0, 0};
    drift::Vec2 currentPosition{0, 0};
    float swipeRange = 100;

    void fastSwipe(Player& player);
};
