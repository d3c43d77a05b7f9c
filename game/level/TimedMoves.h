#pragma once
// The timed solution of a level, as its 'timed:' header line writes it: "6@0.40 8@1.52 4@3.10",
// each swipe in the hint table's keypad notation and the level time it is made at, in seconds
// since the level's first physics step. Times only grow; two decimals are enough, a physics step
// being 0.02 s.
#include "game/level/Level.h"
#include "game/level/Pieces.h"

#include <string>
#include <variant>
#include <vector>

namespace drift::level {

struct TimedMovesError {
    int column = 0;
    std::string what;
};

std::variant<std::vector<TimedMove>, TimedMovesError>
ParseTimedMoves(const std::vector<Token>& tokens);

// The header value for the moves (without "timed: ").
std::string FormatTimedMoves(const std::vector<TimedMove>& moves);

// Only the directions: the hint of a timed level.
std::vector<Direction> DirectionsOf(const std::vector<TimedMove>& moves);

} // namespace drift::level
