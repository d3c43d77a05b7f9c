// The level list and the catalogue of levels it names, broken ones included.
#include "game/level/Catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace drift::level;

// Checks a level list on its own and then a catalogue loaded from disk. Each row here is a faulty
// list text with the place and part of the message its error must give; a well-formed list and a
// folder holding good, broken and absent levels follow.
struct ListCase {
    const char* what;
    const char* text;
    int line;
    int column;
    const char* message;
};

class LevelListErrors : public testing::TestWithParam<ListCase> {};

// Place and wording are compared separately, and the wording as a substring, so a message may gain
// words without breaking a row.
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
    // Clears what an earlier run may have left, since a failed ASSERT returns before the removal
    // at the end.
    fs::remove_all(root);
    fs::create_directories(root / "levels");
    auto write = [&](const char* name, const char* text) {
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before the catalogue reads it.
        std::ofstream(root / "levels" / name) << text;
    };
    // Names missing.lvl, which is deliberately not written below.
    write("levels.txt", "good.lvl\nbroken.lvl\nmissing.lvl\ngood2.lvl\n");
    write("good.lvl", "name: Good\n\n####\n#@E#\n####\n");
    write("broken.lvl", "name: Broken\n\n####\n#@?E\n####\n");
    write("good2.lvl", "name: Good too\n\n#####\n#@.E#\n#####\n");

    const Catalogue c = LoadCatalogue(root);
    ASSERT_FALSE(c.listError);
    // Failed levels keep their slot, so the indexes below match the order of the list.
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
