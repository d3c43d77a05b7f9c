// The first level of each family of board pieces (spike blocks, escalators, vents, line
// teleporters, buttons and gates, road blockers, pop-up gates) in a real window under Xvfb, won
// with mouse drags that follow its hint.
#include "WindowedGame.h"

#include "game/level/Catalogue.h"
#include "game/level/HintTable.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using namespace drift::test::e2e;
namespace level = drift::level;

namespace {

struct Played {
    int number = 0; // in the build list, from 1
    std::vector<level::Direction> moves;
};

// The level's number in the built assets and its hint, or number 0.
Played Find(const std::string& file) {
    const fs::path assets = fs::path(DRIFT_TEST_BINARY_DIR) / "assets";
    const level::Catalogue catalogue = level::LoadCatalogue(assets);
    Played p;
    for (size_t i = 0; i < catalogue.levels.size(); ++i)
        if (catalogue.levels[i].entry.file == file) p.number = static_cast<int>(i) + 1;
    level::HintTable hints;
    const auto text = level::ReadText(level::HintTablePath(assets));
    if (!text || level::ParseHintTable(*text, "hints.txt", hints) || p.number == 0) return {};
    if (const level::HintLine* line = hints.ForLevel(p.number)) p.moves = line->directionList;
    return p;
}

class BoardPiecesE2E : public testing::TestWithParam<const char*> {};

TEST_P(BoardPiecesE2E, TheFamilysFirstLevelIsWonWithTheMouse) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is missing";
    const Played level = Find(GetParam());
    ASSERT_GT(level.number, 0) << GetParam() << " is not in the build list";
    ASSERT_FALSE(level.moves.empty());

    WindowedGame game(std::string("pieces-") + std::to_string(level.number),
                      {"--splash", "0", "--ads", "none", "--level", std::to_string(level.number)});
    ASSERT_TRUE(game.ready()) << game.Log();
    ASSERT_TRUE(game.AnswerConsent()) << game.Log();
    ASSERT_TRUE(game.WaitForLog("Top bar shows LEVEL " + std::to_string(level.number), 10s))
        << game.Log();
    std::this_thread::sleep_for(500ms);

    // A drag of a fifth of the screen from its middle for each move, once the last slide is over.
    constexpr float kX = 540, kY = 960, kReach = 380;
    for (level::Direction d : level.moves) {
        const float dx = d == level::Direction::Left    ? -kReach
                         : d == level::Direction::Right ? kReach
                                                        : 0;
        const float dy = d == level::Direction::Up     ? kReach
                         : d == level::Direction::Down ? -kReach
                                                       : 0;
        game.Drag(kX, kY, kX + dx, kY + dy);
        std::this_thread::sleep_for(1200ms); // a slide takes half a second at most
    }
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
