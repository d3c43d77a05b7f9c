#pragma once
// The room the character tests play in, and the direction a velocity points.
#include "engine/core/Math.h"
#include "game/core/Types.h"

namespace drift::test {

// An open room: the character in the middle with room to slide every way.
inline const char* const kRoom = "#######\n"
                                 "#....*#\n"
                                 "#.....#\n"
                                 "#..@..#\n"
                                 "#.....#\n"
                                 "#.....#\n"
                                 "###E###\n";

inline MovingDirection DirectionOf(Vec2 v) {
    if (v.x < 0) return MovingDirection::LEFT;
    if (v.x > 0) return MovingDirection::RIGHT;
    if (v.y > 0) return MovingDirection::UP;
    if (v.y < 0) return MovingDirection::DOWN;
    return MovingDirection::STAY;
}

} // namespace drift::test
