// Reading the hint table the way the game does, and the level list.
#include "game/level/Catalogue.h"
#include "game/level/HintTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace drift::level;

namespace {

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

TEST(HintTable, LookupIsByLineNotByTheNumberWritten) {
    HintTable table;
    ASSERT_FALSE(ParseHintTable("7 8\n1 2\n", "hints.txt", table));
    ASSERT_NE(table.ForLevel(1), nullptr);
    EXPECT_EQ(table.ForLevel(1)->levelID, 7);
    EXPECT_EQ(Keys(*table.ForLevel(2)), "2");
    EXPECT_EQ(table.ForLevel(3), nullptr);
    EXPECT_EQ(table.ForLevel(0), nullptr);
}

TEST(HintTable, ALineWithoutALevelNumberFailsWithItsPlaceAndKeepsTheLinesBefore) {
    HintTable table;
    const auto error = ParseHintTable("1 8\n2 6\nsix 4\n4 2\n", "hints.txt", table);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Message(), "hints.txt:3:1: a hint line starts with its level number");
    EXPECT_EQ(table.lines.size(), 2u);
}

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

struct ListCase {
    const char* what;
    const char* text;
    int line;
    int column;
    const char* message;
};

class LevelListErrors : public testing::TestWithParam<ListCase> {};

TEST_P(LevelListErrors, NameTheirPlace) {
    const ListCase& c = GetParam();
    auto parsed = ParseLevelList(c.text, "levels.txt");
    const ParseError* e = std::get_if<ParseError>(&parsed);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->line, c.line);
    EXPECT_EQ(e->column, c.column);
    EXPECT_NE(e->what.find(c.message), std::string::npos) << e->Message();
}

INSTANTIATE_TEST_SUITE_P(
    Table, LevelListErrors,
    testing::Values(ListCase{"Empty", "; nothing yet\n\n", 1, 1, "names no level"},
                    ListCase{"Folder", "a.lvl\n  ../secret.lvl\n", 2, 3, "without folders"},
                    ListCase{"Subfolder", "x/a.lvl\n", 1, 1, "without folders"},
                    ListCase{"Twice", "a.lvl\nb.lvl\na.lvl\n", 3, 1, "listed twice"},
                    ListCase{"TwoNames", "a.lvl b.lvl\n", 1, 1, "one level file name per line"}),
    [](const testing::TestParamInfo<ListCase>& info) { return std::string(info.param.what); });

TEST(LevelList, SkipsCommentsBlankLinesAndCarriageReturns) {
    auto parsed = ParseLevelList("; order\r\n\r\n001_a.lvl\r\n  002_b.lvl  \n", "levels.txt");
    const auto& list = std::get<std::vector<ListEntry>>(parsed);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].file, "001_a.lvl");
    EXPECT_EQ(list[1].file, "002_b.lvl");
    EXPECT_EQ(list[1].line, 4);
}

TEST(Catalogue, KeepsGoingPastABrokenOrMissingLevel) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(testing::TempDir()) / "drift_catalogue_test";
    fs::remove_all(root);
    fs::create_directories(root / "levels");
    auto write = [&](const char* name, const char* text) {
        std::ofstream(root / "levels" / name) << text;
    };
    write("levels.txt", "good.lvl\nbroken.lvl\nmissing.lvl\ngood2.lvl\n");
    write("good.lvl", "name: Good\n\n####\n#@E#\n####\n");
    write("broken.lvl", "name: Broken\n\n####\n#@?E\n####\n");
    write("good2.lvl", "name: Good too\n\n#####\n#@.E#\n#####\n");

    const Catalogue c = LoadCatalogue(root);
    ASSERT_FALSE(c.listError);
    ASSERT_EQ(c.levels.size(), 4u);
    EXPECT_TRUE(c.levels[0].level);
    ASSERT_TRUE(c.levels[1].error);
    EXPECT_NE(c.levels[1].error->Message().find("broken.lvl:4:3: unknown character '?'"),
              std::string::npos);
    ASSERT_TRUE(c.levels[2].error);
    EXPECT_EQ(c.levels[2].error->line, 3); // the list line that names it
    EXPECT_NE(c.levels[2].error->Message().find("cannot read"), std::string::npos);
    ASSERT_TRUE(c.levels[3].level);
    EXPECT_EQ(c.levels[3].level->name, "Good too");
    fs::remove_all(root);
}
