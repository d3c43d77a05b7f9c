#pragma once
// Escalators ('^' '>' 'v' '<'): a conveyor laid on a floor cell. The character that slides
// onto one is turned into the escalator's direction and slides on that way (at the belt's
// speed, which changes nothing on the grid); where that way is blocked it stops on the
// escalator, and swipes off it as from any floor cell.
#include "game/level/Level.h"

#include <optional>
#include <string_view>

namespace drift::level::pieces {

inline constexpr std::string_view kEscalator = "escalator";
// The slide speeds (units per second) belts work with: from the slowest that swipes the
// character off a belt it rests on, to below the speed that may carry it past a belt unseen.
inline constexpr float kSlowestSlideOffABelt = 50;
inline constexpr float kFastestSlideOverABelt = 99;

// The direction an escalator's character sends things; none for another character.
std::optional<Direction> EscalatorDirection(char glyph);

} // namespace drift::level::pieces
