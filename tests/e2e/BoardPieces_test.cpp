// The first level of each family of board pieces (spike blocks, escalators, vents, line
// teleporters, buttons and gates, road blockers, pop-up gates) in a real window under Xvfb, won
// with mouse drags that follow its hint.
#include "HintDrags.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using namespace drift::test::e2e;

namespace {

class BoardPiecesE2E : public testing::TestWithParam<const char*> {};

TEST_P(BoardPiecesE2E, TheFamilysFirstLevelIsWonWithTheMouse) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is missing";
    const HintedLevel level = FindHinted(GetParam());
    ASSERT_GT(level.number, 0) << GetParam() << " is not in the build list";
    ASSERT_FALSE(level.moves.empty());

    WindowedGame game(std::string("pieces-") + std::to_string(level.number),
                      {"--splash", "0", "--ads", "none", "--level", std::to_string(level.number)});
    ASSERT_TRUE(OpenAtLevel(game, level.number));
    DragMoves(game, level.moves);
    EXPECT_TRUE(game.WaitForLog("Win screen with", 10s)) << GetParam() << "\n" << game.Log();
}

INSTANTIATE_TEST_SUITE_P(Families, BoardPiecesE2E,
                         testing::Values("027_spikes.lvl", "030_belts.lvl",
                                         "vent_01_first_vent.lvl", "tele_01_swirl_rows.lvl",
                                         "gate_01_first_button.lvl", "block_01_road_block.lvl",
                                         "block_02_pop_up.lvl"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             const std::string file = info.param;
                             return file.substr(0, file.find('.'));
                         });

} // namespace
