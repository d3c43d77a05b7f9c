// The difficulty figures on boards small enough to count every position by hand.
#include "game/level/Boards.h"

#include "game/level/Difficulty.h"

#include <gtest/gtest.h>

using namespace drift::level;
using drift::level::test::Board;

namespace {

struct Counted {
    const char* what;
    const char* grid;
    std::size_t moves, positions, deadEnds, swipes;
};

class HandCounted : public testing::TestWithParam<Counted> {};

} // namespace

TEST_P(HandCounted, PositionsDeadEndsAndBranching) {
    const Counted& c = GetParam();
    const Difficulty d = Measure(Board(c.grid));
    ASSERT_TRUE(d.solved) << d.message;
    EXPECT_TRUE(d.complete);
    EXPECT_EQ(d.moves, c.moves);
    EXPECT_EQ(d.positions, c.positions);
    EXPECT_EQ(d.deadEnds, c.deadEnds);
    EXPECT_EQ(d.swipes, c.swipes);
    EXPECT_DOUBLE_EQ(d.branching(), static_cast<double>(c.swipes) / static_cast<double>(d.inPlay));
}

INSTANTIATE_TEST_SUITE_P(Table, HandCounted,
                         testing::Values(
                             // One position, one swipe, which wins.
                             Counted{"OneSwipe", "#####\n#@.*E\n#####\n", 1, 1, 0, 1},
                             // Up, right, down wins. Pushing the box right first jams it in the
                             // exit's column: the seven positions after that push can never win.
                             Counted{"BoxJammedInTheExitColumn",
                                     "######\n#*...#\n#.##.#\n#@$..#\n####E#\n", 3, 11, 7, 19}),
                         [](const testing::TestParamInfo<Counted>& info) {
                             return std::string(info.param.what);
                         });

TEST(Difficulty, ALargerSpaceIsMeasuredOnThePartSeen) {
    const Difficulty d =
        Measure(Board("######\n#*...#\n#.##.#\n#@$..#\n####E#\n"), {.maxPositions = 4});
    ASSERT_TRUE(d.solved);
    EXPECT_FALSE(d.complete);
    EXPECT_EQ(d.positions, 4u);
}

TEST(Difficulty, AnUnsolvableBoardSaysWhyAndScoresNothing) {
    const Difficulty d = Measure(Board("#######\n#@..#*#\n###E###\n"));
    EXPECT_FALSE(d.solved);
    EXPECT_NE(d.message.find("unsolvable"), std::string::npos);
    EXPECT_EQ(DifficultyScore(d), 0.0);
}
