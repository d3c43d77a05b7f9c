#pragma once
// What the character needs of a level's hint: the direction it currently points to and a way
// to consume it. The level's hint function implements this; its object is active only while
// the hint is being shown.
#include "game/core/Types.h"

class MoveHint {
public:
    virtual ~MoveHint() = default;
    virtual MovingDirection ReturnCurrentHead() = 0;
    virtual void DequeueHint() = 0;
};
