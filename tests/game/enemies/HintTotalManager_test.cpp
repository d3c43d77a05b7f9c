// The game's hint catalogue: what Init makes of the table text.
#include "game/enemies/HintTotalManager.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

// Checks how the hint table's text becomes a list of moves for each level. Init parses
// hintListFile into totalHintList, and ForLevel finds a level's entry there or gives null. Some
// tests assign the text directly, others have LoadHintListFile read it, which needs the asset root
// set first. The recent log is cleared before a test that looks for a message, so an older one
// can't match.
std::vector<MovingDirection> Moves(std::initializer_list<MovingDirection> m) {
    return m;
}

constexpr auto U = MovingDirection::UP;
constexpr auto D = MovingDirection::DOWN;
constexpr auto L = MovingDirection::LEFT;
constexpr auto R = MovingDirection::RIGHT;

} // namespace

TEST(HintTotalManager, InitReadsKeypadMovesAndSkipsWhatIsNotAMove) {
    HintTotalManager hints;
    hints.hintListFile = "1 8\n2 6  2\n3 6 2 2 4\n4 6 2\r\n";
    hints.Init();
    ASSERT_EQ(hints.totalHintList.size(), 4u);
    EXPECT_EQ(hints.totalHintList[0].directionList, Moves({U}));
    EXPECT_EQ(hints.totalHintList[1].directionList, Moves({R, D}));
    EXPECT_EQ(hints.totalHintList[2].levelID, 3);
    EXPECT_EQ(hints.totalHintList[2].directionList, Moves({R, D, D, L}));
    EXPECT_EQ(hints.totalHintList[3].directionList, Moves({R}));
    EXPECT_EQ(hints.ForLevel(3), &hints.totalHintList[2]);
    EXPECT_EQ(hints.ForLevel(5), nullptr);
}

TEST(HintTotalManager, ABlankLineEndsTheTableAndInitStartsAfresh) {
    HintTotalManager hints;
    hints.hintListFile = "1 8\n2 4\n\n3 2\n";
    hints.Init();
    // The second Init must replace the first one's entries, or the size would be 4.
    hints.Init();
    ASSERT_EQ(hints.totalHintList.size(), 2u);
    EXPECT_EQ(hints.ForLevel(3), nullptr);
}

TEST(HintTotalManager, ALineWithoutANumberEndsTheTableWithAnError) {
    drift::Log::ClearRecent();
    HintTotalManager hints;
    hints.hintListFile = "1 8\n# 4\n3 2\n";
    hints.Init();
    EXPECT_EQ(hints.totalHintList.size(), 1u);
    // 2:1 is the second line, first column, where # stands instead of a number.
    EXPECT_TRUE(drift::Log::Contains(drift::LogLevel::Error, "hints/hints.txt:2:1"));
}

TEST(HintTotalManager, LoadsTheShippedTableFromTheAssetRoot) {
    drift::Assets::SetRoot(DRIFT_SOURCE_ASSETS);
    HintTotalManager hints;
    ASSERT_TRUE(hints.LoadHintListFile());
    hints.Init();
    EXPECT_GE(hints.totalHintList.size(), 20u);
    ASSERT_NE(hints.ForLevel(1), nullptr);
    EXPECT_EQ(hints.ForLevel(1)->directionList, Moves({U}));
}

TEST(HintTotalManager, AMissingTableMeansNoHintsAndAWarning) {
    drift::Log::ClearRecent();
    drift::Assets::SetRoot(testing::TempDir() + "/no_such_assets");
    HintTotalManager hints;
    EXPECT_FALSE(hints.LoadHintListFile());
    hints.Init();
    EXPECT_TRUE(hints.totalHintList.empty());
    EXPECT_TRUE(drift::Log::Contains(drift::LogLevel::Warning, "cannot read the hint table"));
}
