// Authored files that are far too large are refused at parse time with their place, before
// anything is built from them; a bad line of the level list costs only its own level.
#include "game/level/Catalogue.h"
#include "game/level/HintTable.h"
#include "game/level/Level.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace drift::level {
namespace {

// A walled board with the exit in its top wall above the character and a target.
std::string Board(int width, int height) {
    std::string text = "name: Big\n\n";
    for (int row = 0; row < height; ++row) {
        std::string line(static_cast<size_t>(width), '.');
        line.front() = line.back() = '#';
        // The top wall has to be laid before the exit goes into it, or this line would overwrite
        // the exit. The character in row 2 needs a height of at least 4 to stand above the bottom
        // wall.
        if (row == 0 || row == height - 1) line.assign(static_cast<size_t>(width), '#');
        if (row == 0) line[1] = 'E';
        if (row == 1) line[1] = '*';
        if (row == 2) line[1] = '@';
        text += line + "\n";
    }
    return text;
}

TEST(Limits, OversizedLevelsAreRefusedWithTheirPlace) {
    struct Case {
        const char* what;
        std::string text;
        int line, column;
        const char* message;
    };
    const Case cases[] = {
        {"1000 x 1000", Board(1000, 1000), 1, 1, "larger than"},
        {"too many rows", Board(8, 65), 3 + 64, 1, "more than 64 rows"},
        {"too many columns", Board(65, 8), 3, 65, "more than 64 columns"},
        {"too many header lines",
         [] {
             std::string t = "name: x\n";
             for (int i = 0; i < 1100; ++i)
                 t += "; comment\n";
             return t + "\n###\n#@E\n###\n";
         }(),
         1001, 1, "more than 1000 lines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ParseResult r = Parse(c.text, "big.lvl");
        const ParseError* e = std::get_if<ParseError>(&r);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->line, c.line) << e->Message();
        EXPECT_EQ(e->column, c.column) << e->Message();
        EXPECT_NE(e->what.find(c.message), std::string::npos) << e->Message();
    }
    EXPECT_TRUE(std::holds_alternative<Level>(Parse(Board(64, 64), "edge.lvl")))
        << "the largest allowed board parses";
}

TEST(Limits, HintTablesAndLevelListsHaveCapsToo) {
    std::string hints;
    for (int i = 1; i <= 1001; ++i)
        hints += std::to_string(i) + " 6\n";
    HintTable table;
    const auto error = ParseHintTable(hints, "hints.txt", table);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->line, 1001);
    EXPECT_EQ(table.lines.size(), 1000u) << "the lines before it are kept";

    std::string list;
    // The <= makes one name more than the cap, each different so that none is a repeat.
    for (int i = 0; i <= kMaxListedLevels; ++i)
        list += "l" + std::to_string(i) + ".lvl\n";
    std::vector<ParseError> bad;
    EXPECT_TRUE(std::holds_alternative<ParseError>(ParseLevelList(list, "levels.txt", &bad)));
}

TEST(Limits, ABadLineOfTheLevelListLeavesOutThatLevelOnly) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(testing::TempDir()) / "drift_limits_list";
    // A failed ASSERT returns before the cleanup at the end, so a folder from an earlier run may
    // still be here.
    fs::remove_all(root);
    fs::create_directories(root / "levels");
    auto write = [&](const char* name, const std::string& text) {
        std::ofstream(root / "levels" / name) << text;
    };
    write("levels.txt", "a.lvl\n../../etc/passwd\nb.lvl\na.lvl\nc.lvl\n");
    for (const char* name : {"a.lvl", "b.lvl", "c.lvl"})
        write(name, Board(5, 4));

    const Catalogue c = LoadCatalogue(root);
    ASSERT_FALSE(c.listError);
    ASSERT_EQ(c.levels.size(), 5u) << "levels after a bad line keep their numbers";
    EXPECT_TRUE(c.levels[0].level && c.levels[2].level && c.levels[4].level);
    ASSERT_TRUE(c.levels[1].error);
    EXPECT_EQ(c.levels[1].error->line, 2);
    EXPECT_NE(c.levels[1].error->what.find("without folders"), std::string::npos);
    ASSERT_TRUE(c.levels[3].error);
    EXPECT_NE(c.levels[3].error->what.find("listed twice"), std::string::npos);
    fs::remove_all(root);
}

} // namespace
} // namespace drift::level
