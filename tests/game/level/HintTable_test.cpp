// Reading the hint table the way the game does.
#include "game/level/HintTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace drift::level;

namespace {

// Turns a hint's moves into keypad digits, 8 up, 6 right, 2 down and 4 left, so that the tests can
// compare whole hints as short strings. The tests cover which fields and lines are dropped, how a
// level finds its line, what stops the reading, and that formatted text reads back the same.
std::string Keys(const HintLine& h) {
    std::string s;
    for (Direction d : h.directionList)
        s += KeypadDigit(d);
    return s;
}

} // namespace

struct HintCase {
    const char* what;
    const char* text;
    std::vector<std::string> moves; // per line read, as keypad digits
};

class HintRules : public testing::TestWithParam<HintCase> {};

TEST_P(HintRules, SkipAndStopAsTheGameDoes) {
    const HintCase& c = GetParam();
    HintTable table;
    ASSERT_FALSE(ParseHintTable(c.text, "hints.txt", table));
    std::vector<std::string> got;
    for (const HintLine& h : table.lines)
        got.push_back(Keys(h));
    EXPECT_EQ(got, c.moves);
}

// The first field is the level number and never a move. In "1 8 5 x 44 2 STAY 6" the 5, x, 44 and
// STAY are dropped, leaving 826. With carriage returns the last field is "2\r", not a bare digit,
// so "3 6 2\r\n" gives just 6.
INSTANTIATE_TEST_SUITE_P(
    Table, HintRules,
    testing::Values(HintCase{"KeypadMoves", "3 6 2 2 4", {"6224"}},
                    HintCase{"DoubleSpaceFieldSkipped", "3 6  2", {"62"}},
                    HintCase{"TrailingCarriageReturnFieldSkipped", "3 6 2\r\n4 8\r\n", {"6", ""}},
                    HintCase{"OtherFieldsSkipped", "1 8 5 x 44 2 STAY 6", {"826"}},
                    HintCase{"LevelNumberOnlyIsAnEmptyHint", "1 8\n2\n3 4\n", {"8", "", "4"}},
                    HintCase{"BlankLineEndsTheTable", "1 8\n2 6\n\n4 2\n", {"8", "6"}},
                    HintCase{"WhiteSpaceLineEndsTheTable", "1 8\n \t\r\n3 2\n", {"8"}},
                    HintCase{"EmptyText", "", {}}),
    [](const testing::TestParamInfo<HintCase>& info) { return std::string(info.param.what); });

// The first line says 7 yet answers for level 1. Lookup counts from one, so 0 and a number past
// the last line give null.
TEST(HintTable, LookupIsByLineNotByTheNumberWritten) {
    HintTable table;
    ASSERT_FALSE(ParseHintTable("7 8\n1 2\n", "hints.txt", table));
    ASSERT_NE(table.ForLevel(1), nullptr);
    EXPECT_EQ(table.ForLevel(1)->levelID, 7);
    EXPECT_EQ(Keys(*table.ForLevel(2)), "2");
    EXPECT_EQ(table.ForLevel(3), nullptr);
    EXPECT_EQ(table.ForLevel(0), nullptr);
}

// Unlike a bad move, which is skipped, a bad level number ends the reading: "4 2" after it is not
// added, hence two lines.
TEST(HintTable, ALineWithoutALevelNumberFailsWithItsPlaceAndKeepsTheLinesBefore) {
    HintTable table;
    const auto error = ParseHintTable("1 8\n2 6\nsix 4\n4 2\n", "hints.txt", table);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Message(), "hints.txt:3:1: a hint line starts with its level number");
    EXPECT_EQ(table.lines.size(), 2u);
}

// A level without moves is written as its bare number, with no trailing space, and must still take
// up a line, because lookup goes by position.
TEST(HintTable, FormatReadsBackTheSame) {
    HintTable table;
    table.lines = {{1, {Direction::Up}, 1},
                   {2, {}, 2},
                   {3, {Direction::Right, Direction::Down, Direction::Left}, 3}};
    const std::string text = FormatHintTable(table);
    EXPECT_EQ(text, "1 8\n2\n3 6 2 4\n");
    HintTable again;
    ASSERT_FALSE(ParseHintTable(text, "hints.txt", again));
    ASSERT_EQ(again.lines.size(), 3u);
    EXPECT_EQ(again.lines[2].directionList, table.lines[2].directionList);
}
