#pragma once
// The timed proof of levels with pieces on their own timing (enemies): their stored timed
// solutions replayed through the real game headless, and the search that finds such solutions.
#include "game/TimedReplay.h"
#include "game/level/Level.h"
#include "tools/levels/LevelsTool.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace drift::levels_tool {

// Frames meet physics steps in six ways; a timed solution must win in each of them.
inline constexpr int kPhases = 6;
// Standing at its start, the character must live this long: a player may wait in the lobby.
inline constexpr float kStartSafeSeconds = 30.0f;

// Replays each stored timed solution through the game, in every phase, and checks that the
// character can stand at its start. The game is booted on first use.
class GameReplayProver : public ReplayProver {
public:
    explicit GameReplayProver(std::filesystem::path assets) : assets_(std::move(assets)) {}
    std::optional<level::ParseError> Prove(const level::Level& level, int number) const override;
    // The game it plays in, booted on first use.
    game::HeadlessGame& Game() const;

private:
    std::filesystem::path assets_;
    mutable std::unique_ptr<game::HeadlessGame> game_;
};

struct SearchOptions {
    // The first swipe comes no earlier than this: a player looks at the level and taps play
    // first, and by then the robots are in their stride (bullets on their way, not a board
    // still empty of them).
    float firstSwipe = 1.5f;
    float step = 0.04f;     // between the times tried for a swipe
    float horizon = 8.0f;   // how long a swipe may wait (the longest robot cycle)
    float margin = 0.04f;   // a swipe must also work this much earlier and later
    int maxTrials = 30000;  // plays through the game, in all
    int routeTrials = 1500; // of them for one route, so a route no timing saves gives way
    int maxRoutes = 40;     // routes of the static board tried
    int extraMoves = 3;     // routes up to this much longer than the shortest
};

struct SearchResult {
    std::optional<std::vector<level::TimedMove>> moves;
    int trials = 0;
    int routes = 0;
    // Seconds the swipes wait beyond the earliest moment the character takes input: 0 for a
    // level its robots never hold up.
    float waited = 0;
    std::string why; // when nothing was found
};

// Searches a timed solution of level `number` (its place in the build list): routes of its
// static board, shortest first, each swipe made at the earliest time that works with a margin
// either side, through the game; a solution must win in every phase.
SearchResult SearchTimed(game::HeadlessGame& game, const level::Level& level, int number,
                         const SearchOptions& options = {});

// Writes the level file again with its 'timed:' line set to the moves (after the other header
// lines; an existing one is replaced). False when it cannot be written.
bool WriteTimedLine(const std::filesystem::path& file, const std::vector<level::TimedMove>& moves);

} // namespace drift::levels_tool
