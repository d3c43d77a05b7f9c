// Five levels across the difficulty curve, from the first to the last, in a real window under
// Xvfb: each one won with mouse drags that follow its hint.
#include "HintDrags.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using namespace drift::test::e2e;

namespace {

class CatalogueE2E : public testing::TestWithParam<int> {};

TEST_P(CatalogueE2E, TheLevelIsWonWithTheMouse) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is missing";
    const HintedLevel level = FindHinted("", GetParam());
    // Levels land in the catalogue over time; a number it does not reach yet says so.
    if (level.number == 0) GTEST_SKIP() << "the build list has no level " << GetParam() << " yet";
    ASSERT_FALSE(level.moves.empty());

    WindowedGame game("curve-" + std::to_string(level.number),
                      {"--splash", "0", "--ads", "none", "--level", std::to_string(level.number)});
    ASSERT_TRUE(OpenAtLevel(game, level.number));
    DragMoves(game, level.moves);
    EXPECT_TRUE(game.WaitForLog("Win screen with", 10s)) << level.file << "\n" << game.Log();
}

INSTANTIATE_TEST_SUITE_P(AcrossTheCurve, CatalogueE2E, testing::Values(1, 25, 50, 75, 98),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

} // namespace
