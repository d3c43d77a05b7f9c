#pragma once
// Push boxes ('$'): a character that slides into a box pushes it on in the same direction until
// something stops the box; the character stops on the cell behind it.
#include "game/level/Rules.h"

#include <string_view>
#include <vector>

namespace drift::level::pieces {

inline constexpr std::string_view kBox = "box";

// The cells of the boxes, ascending.
std::vector<int> BoxCells(const Rules& rules, const Position& p);

} // namespace drift::level::pieces
