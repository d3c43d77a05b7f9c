#pragma once
// The commands of drift-levels, kept in a library so tests can run them on a scratch folder.
#include "game/level/Level.h"
#include <filesystem>

#include <iosfwd>
#include <optional>
#include <vector>

namespace drift::levels_tool {

// A portrait board fits at most this many cells.
inline constexpr int kMaxColumns = 10;
inline constexpr int kMaxRows = 16;

// Proves a level whose pieces act on their own timing (Proof::TimedReplay) by replaying its
// stored timed solution through the real game headless (TimedProof.h).
class ReplayProver {
public:
    virtual ~ReplayProver() = default;
    // Nothing when the replay wins level `number` of the list; otherwise where and why not.
    virtual std::optional<drift::level::ParseError> Prove(const drift::level::Level& level,
                                                          int number) const = 0;
};

// Parses every level of the list and proves it: by the solver, with a check of its hint, or,
// for a level with pieces that need it, by `replay` (without one such a level fails), its
// static board by the solver and its hint against the timed solution's moves. A table on out,
// every problem as "file:line:column: what" on err. 0 when every level passed.
int Check(const std::filesystem::path& assets, std::ostream& out, std::ostream& err,
          const ReplayProver* replay = nullptr);

// A shortest solution of one level file in the hint notation on out; with trace the board
// after every move on err.
int Solve(const std::filesystem::path& file, bool trace, std::ostream& out, std::ostream& err);

// Rewrites the hint table from the solutions. An existing line that is already a shortest
// solution is kept, so an author's choice among equal solutions survives. A level with a timed
// proof gets its timed solution's moves. Nothing is written when a level fails to parse or
// solve, or has no timed solution where it needs one.
int WriteHints(const std::filesystem::path& assets, std::ostream& out, std::ostream& err);

// Searches timed solutions through the game for the listed levels that need one and have none
// that still wins (every such level with `all`, or only the given numbers) and writes them into
// the level files.
int FindTimed(const std::filesystem::path& assets, const std::vector<int>& numbers, bool all,
              std::ostream& out, std::ostream& err);

// Plays level `number` through the game with the timed moves (as a 'timed:' line writes them),
// in every phase, and says how each play ended. 0 when every one won.
int PlayOne(const std::filesystem::path& assets, int number, const std::string& moves,
            std::ostream& out, std::ostream& err);

// The command line: check | solve FILE [--trace] | hints | timed [N...] [--all] |
// play N MOVES, with --assets DIR.
int Main(int argc, char** argv);

} // namespace drift::levels_tool
