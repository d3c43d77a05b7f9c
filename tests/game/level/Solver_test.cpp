// The solver on small boards whose answers are known by hand.
#include "game/level/Boards.h"

#include "game/level/Rules.h"
#include "game/level/Solver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace drift::level;
using drift::level::test::Board;

// Boards with hand-counted shortest solutions.
struct Known {
    const char* what;
    const char* grid;
    const char* shortest; // one shortest solution, or "" when there is none
    std::uint64_t ways;
};

class KnownSolutions : public testing::TestWithParam<Known> {};

TEST_P(KnownSolutions, AreFound) {
    const Known& k = GetParam();
    const Level level = Board(k.grid);
    const SolveResult r = Solve(level);
    if (std::string_view(k.shortest).empty()) {
        EXPECT_EQ(r.status, SolveResult::Status::Unsolvable);
        return;
    }
    ASSERT_TRUE(r.solved()) << r.message;
    EXPECT_EQ(KeypadMoves(r.moves), k.shortest);
    EXPECT_EQ(r.shortestWays, k.ways);
    const ReplayOutcome replay = Rules(level).Replay(r.moves);
    EXPECT_TRUE(replay.won);
    EXPECT_EQ(replay.blockedMoves, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KnownSolutions,
    testing::Values(
        Known{"NoTargetsExitOpenFromTheStart", "####\n#@.E\n####\n", "6", 1},
        Known{"OneSwipe", "###\n#E#\n#*#\n#@#\n###\n", "8", 1},
        Known{"CornerThenExit", "#######\n#E#####\n#.#####\n#.....#\n#####*#\n#####@#\n#######\n",
              "8 4 8", 1},
        // Either target first; both orders take five moves.
        Known{"TwoTargetsTwoOrders", "#######\n#*...*#\n#.###.#\n#..@..E\n#######\n", "4 8 6 2 6",
              2},
        // Without the box the character would slide past the column that leads to the exit.
        Known{"BoxMadeIntoAStop", "#######\n#@$..##\n#.....#\n###*###\n###E###\n", "6 2", 1},
        Known{"TargetOutOfReach", "#######\n#@..#*#\n###E###\n", "", 0},
        Known{"BoxWalledIn", "#####\n#@$*E\n#####\n", "", 0}),
    [](const testing::TestParamInfo<Known>& info) { return std::string(info.param.what); });

TEST(Solver, GivesUpPastItsBudgetAndSaysWhy) {
    const Level level = Board("#######\n#*...*#\n#.###.#\n#..@..E\n#######\n");
    const SolveResult r = Solve(level, {.maxStates = 3});
    EXPECT_EQ(r.status, SolveResult::Status::GaveUp);
    EXPECT_NE(r.message.find("gave up"), std::string::npos);
}

TEST(Solver, LeavesPiecesOnTheirOwnTimingToATimedProof) {
    auto parsed = Parse("name: guard\nenemy: s spike left\n\n######\n#@.s.E\n######\n", "g.lvl");
    const SolveResult r = Solve(std::get<Level>(parsed));
    EXPECT_EQ(r.status, SolveResult::Status::NotModelled);
    EXPECT_NE(r.message.find("enemy 's' acts on its own timing (line 5, column 4)"),
              std::string::npos)
        << r.message;
}

TEST(Solver, ReachableCellsLeavesOutFloorNoSlideCanEnter) {
    // (3,2) lies below the row the character slides along, but nothing ever stops above it.
    const Level level = Board("######\n#@...E\n#.#.##\n######\n");
    const std::vector<bool> reached = ReachableCells(level);
    EXPECT_TRUE(reached[static_cast<size_t>(level.Index({1, 1}))]);
    EXPECT_TRUE(reached[static_cast<size_t>(level.Index({3, 1}))]);
    EXPECT_TRUE(reached[static_cast<size_t>(level.Index({1, 2}))]);
    EXPECT_FALSE(reached[static_cast<size_t>(level.Index({3, 2}))]);
}
