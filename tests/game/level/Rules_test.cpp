// The slide rules on small boards: where one swipe ends, and replays of several.
#include "game/level/Boards.h"

#include "game/level/Rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace drift::level;
using drift::level::test::Board;

namespace {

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
    // Right smashes the target; down, left and up then push the box up across its cell.
    const Level level = Board("#######\n"
                              "#.....#\n"
                              "#@.*..#\n"
                              "#.....#\n"
                              "#..$..#\n"
                              "###...#\n"
                              "###E###\n");
    const Rules rules(level);
    const ReplayOutcome r = rules.Replay(Moves("6 2 4 8"));
    EXPECT_EQ(r.blockedMoves, 0);
    EXPECT_EQ(rules.Draw(r.final), "#######\n"
                                   "#..$..#\n"
                                   "#..@..#\n"
                                   "#.....#\n"
                                   "#.....#\n"
                                   "###...#\n"
                                   "###O###\n");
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
    const ReplayOutcome r = Rules(level).Replay(Moves("6"));
    EXPECT_EQ(r.doubtful, 1);
    EXPECT_NE(r.doubt.find("pushes a box into another box"), std::string::npos) << r.doubt;
}
