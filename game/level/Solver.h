#pragma once
// Breadth-first search over every position of a level: the shortest list of swipes that wins.
#include "game/level/Level.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace drift::level {

struct SolveOptions {
    std::size_t maxStates = 4'000'000; // give up beyond this many positions
};

struct SolveResult {
    enum class Status { Solved, Unsolvable, GaveUp, NotModelled };
    Status status = Status::Unsolvable;
    std::vector<Direction> moves; // a shortest solution when solved
    std::size_t states = 0;       // distinct positions searched
    // Number of different shortest solutions (saturates); 1 means the solution is forced.
    std::uint64_t shortestWays = 0;
    std::string message; // why, when not solved

    bool solved() const { return status == Status::Solved; }
};

SolveResult Solve(const Level& level, const SolveOptions& options = {});

// Every cell the character or a box can ever pass through or rest on, found by visiting every
// position the level can reach (bounded by maxStates). Floor the player can never reach is a
// sign of a board that could be smaller.
std::vector<bool> ReachableCells(const Level& level, const SolveOptions& options = {});

// The identity of a position as bytes (the character's cell and the pieces' state), for maps
// of positions already seen.
struct Position;
std::string PositionKey(const Position& p);

// "6 2 2 4": the moves in the hint table's notation.
std::string KeypadMoves(const std::vector<Direction>& moves);

} // namespace drift::level
