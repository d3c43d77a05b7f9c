#pragma once
// Decorations that move for ever (the lobby's bobbing arrows and pulsing call, the targets'
// hopping pots, the spikes' glint, the belts' chevrons) come to rest once the player has left
// the game alone for a while, so an idle game stops drawing: the renderer skips unchanged
// frames. The next touch, click, key or wheel turn sets them going again. A decoration with a
// cycle finishes it first, so it stops where it started and nothing jumps.
// Things that play (robots, bullets, a sliding character) never rest.
#include "engine/core/Engine.h"

namespace AmbientRest {
inline constexpr float kAfterSeconds = 12;

inline bool Resting() {
    return drift::Time::secondsSinceInput() >= kAfterSeconds;
}
} // namespace AmbientRest
