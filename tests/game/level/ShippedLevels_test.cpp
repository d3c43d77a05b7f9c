// The shipped catalogue: every listed level parses, and the hint table reaches every level.
// (drift-levels check proves each hint a shortest solution; this keeps the game's view honest.)
#include "game/level/Catalogue.h"
#include "game/level/HintTable.h"
#include "game/ui/UIIngame.h"

#include <gtest/gtest.h>

using namespace drift::level;

TEST(ShippedLevels, ParseAndHaveAHintEach) {
    const std::filesystem::path assets = DRIFT_SOURCE_ASSETS;
    const Catalogue c = LoadCatalogue(assets);
    ASSERT_FALSE(c.listError) << c.listError->Message();
    EXPECT_GE(c.levels.size(), 20u);
    for (const CatalogueLevel& l : c.levels)
        EXPECT_TRUE(l.level) << l.error->Message();
    const auto text = ReadText(HintTablePath(assets));
    ASSERT_TRUE(text);
    HintTable table;
    ASSERT_FALSE(ParseHintTable(*text, "hints.txt", table));
    ASSERT_GE(table.lines.size(), c.levels.size());
    for (size_t i = 0; i < c.levels.size(); ++i) {
        EXPECT_EQ(table.lines[i].levelID, static_cast<int>(i) + 1);
        EXPECT_FALSE(table.lines[i].directionList.empty()) << "level " << i + 1;
    }
}

// The in-game bar makes hint and skip free on one level by its number; the level there must be
// the one whose tutorial points a stuck player at them, whatever the order of the catalogue.
TEST(ShippedLevels, TheFreeHelpLevelCarriesTheHintSkipTutorial) {
    const Catalogue c = LoadCatalogue(DRIFT_SOURCE_ASSETS);
    ASSERT_GE(c.levels.size(), static_cast<size_t>(UIIngame::kFreeHelpLevel));
    const auto& level = c.levels[UIIngame::kFreeHelpLevel - 1].level;
    ASSERT_TRUE(level);
    EXPECT_EQ(level->tutorial.kind, TutorialKind::HintSkip) << level->fileName;
}
