#pragma once
// How hard a level is, measured on its grid: the shortest solution, the positions the solver
// searched for it, the share of positions from which the level can no longer be won, and how
// many swipes do something in a position. `drift-levels curve` orders the catalogue by these, and
// the level generator aims at them (docs/levels.md, "The difficulty curve").
#include "game/level/Level.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace drift::level {

struct MeasureOptions {
    // Positions explored at most; a larger space is measured on the part seen (`complete` false).
    std::size_t maxPositions = 1'000'000;
};

struct Difficulty {
    bool solved = false;
    std::string message; // why not, when not solved

    std::size_t moves = 0;    // length of a shortest solution
    std::uint64_t ways = 0;   // number of shortest solutions
    std::size_t searched = 0; // positions the solver searched to find one

    // Every position a sequence of swipes reaches from the start that is not won: those still
    // in play and those where the character died.
    std::size_t positions = 0;
    // Of them, those from which no sequence of swipes wins any more (every death counts).
    std::size_t deadEnds = 0;
    // Swipes that change something, summed over the positions still in play.
    std::size_t swipes = 0;
    std::size_t inPlay = 0;
    bool complete =
        true; // false: more positions than maxPositions; the figures are of the part seen

    double deadShare() const {
        return positions ? static_cast<double>(deadEnds) / static_cast<double>(positions) : 0.0;
    }
    // Mean number of swipes that do something, over the positions still in play.
    double branching() const {
        return inPlay ? static_cast<double>(swipes) / static_cast<double>(inPlay) : 0.0;
    }
};

// The level must be one the slide rules model (Rules::WhyNotModelled is empty); otherwise the
// result is not solved and says why.
Difficulty Measure(const Level& level, const MeasureOptions& options = {});

// One number for the curve: a player must find every move of the route, a move that ruins the
// level makes each one weigh more, and a wide search makes the route harder to see:
//   moves x (1 + dead-end share) + log2(positions searched)
// plus kTimedBonus for a level the player must also time (its pieces act on their own clock).
inline constexpr double kTimedBonus = 3.0;
double DifficultyScore(const Difficulty& d, bool timed = false);

} // namespace drift::level
