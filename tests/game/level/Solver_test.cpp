// The slide rules and the solver on small boards whose answers are known by hand.
#include "game/level/Rules.h"
#include "game/level/Solver.h"

#include <gtest/gtest.h>

using namespace drift::level;

namespace {

Level Board(std::string_view grid) {
    auto parsed = Parse("name: t\n\n" + std::string(grid), "t.lvl");
    if (auto* e = std::get_if<ParseError>(&parsed)) {
        ADD_FAILURE() << e->Message();
        return {};
    }
    return std::get<Level>(parsed);
}

std::vector<Direction> Moves(std::string_view keypad) {
    std::vector<Direction> out;
    for (char c : keypad)
        if (auto d = FromKeypadDigit(c)) out.push_back(*d);
    return out;
}

} // namespace

// One swipe on a small board: where the character and the boxes end, and what it smashed.
struct SlideCase {
    const char* what;
    const char* grid;
    char move;
    const char* after; // the board drawn after the move ('O' is the open exit)
    bool won;
};

class Slides : public testing::TestWithParam<SlideCase> {};

TEST_P(Slides, EndWhereThePhysicalGameStops) {
    const SlideCase& c = GetParam();
    const Level level = Board(c.grid);
    const Rules rules(level);
    const SlideOutcome s = rules.Slide(rules.Start(), *FromKeypadDigit(c.move));
    EXPECT_EQ(rules.Draw(s.after), c.after);
    EXPECT_EQ(s.after.won, c.won);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Slides,
    testing::Values(
        SlideCase{"StopsOnTheLastFloorBeforeAWall", "######\n#..@.E\n######\n", '4',
                  "######\n#@...O\n######\n", false},
        SlideCase{"ClosedExitStopsTheSlideBeforeIt", "######\n#*.@.E\n######\n", '6',
                  "######\n#*..@E\n######\n", false},
        // The last target smashed on the way opens the gate before the character reaches it.
        SlideCase{"SmashesInPassingAndEntersTheOpenedExit", "######\n#@.*.E\n######\n", '6',
                  "######\n#....@\n######\n", true},
        SlideCase{"TargetNextRowIsNotSmashed", "######\n#@..##\n#..*.E\n######\n", '6',
                  "######\n#..@##\n#..*.E\n######\n", false},
        SlideCase{"BoxSlidesToTheWallAndTheCharacterStopsBehind", "#######\n#@$...#\n####E##\n",
                  '6', "#######\n#...@$#\n####O##\n", false},
        SlideCase{"BoxAgainstAWallDoesNotMove", "#####\n#@.$#\n##E##\n", '6',
                  "#####\n#.@$#\n##O##\n", false},
        SlideCase{"BoxStopsBeforeATarget", "#######\n#@$..*#\n####E##\n", '6',
                  "#######\n#..@$*#\n####E##\n", false},
        SlideCase{"BoxStopsBeforeTheExit", "######\n#@$..E\n######\n", '6',
                  "######\n#..@$O\n######\n", false},
        SlideCase{"BlockedSwipeChangesNothing", "#####\n#@..#\n###E#\n", '8',
                  "#####\n#@..#\n###O#\n", false}),
    [](const testing::TestParamInfo<SlideCase>& info) { return std::string(info.param.what); });

TEST(Rules, ASmashedTargetNoLongerStopsABox) {
    const Level level = Board("#######\n#.....#\n#.@$*.#\n####E##\n");
    const Rules rules(level);
    Position p = rules.Start();
    p.targetsLeft = 0; // smashed earlier
    const SlideOutcome s = rules.Slide(p, Direction::Right);
    EXPECT_EQ(rules.Draw(s.after), "#######\n#.....#\n#...@$#\n####O##\n");
    EXPECT_EQ(s.pushes, 1);
}

TEST(Rules, ReplayCountsBlockedMovesAndStopsAtTheWin) {
    const Level level = Board("######\n#@.*.E\n######\n");
    const ReplayOutcome r = Rules(level).Replay(Moves("4 6 4"));
    EXPECT_TRUE(r.won);
    EXPECT_EQ(r.wonAfter, 2);
    EXPECT_EQ(r.blockedMoves, 1);
}

TEST(Rules, FlagsABoxPushedIntoAnotherBox) {
    const Level level = Board("#######\n#@$.$.#\n####E##\n");
    EXPECT_EQ(Rules(level).Replay(Moves("6")).boxOnBox, 1);
}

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

TEST(Solver, RefusesPiecesTheRulesDoNotCover) {
    auto parsed = Parse("name: vents\nvent: 1 <-> 2\n\n######\n#@1.2E\n######\n", "v.lvl");
    const SolveResult r = Solve(std::get<Level>(parsed));
    EXPECT_EQ(r.status, SolveResult::Status::NotModelled);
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
