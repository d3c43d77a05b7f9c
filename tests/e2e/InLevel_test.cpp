// A level played in a real window under Xvfb with the mouse: a wrong swipe into a dead end, the
// in-game bar's reset, a hint bought with coins, and the hint's arrows followed by drags to the
// win. A picture of each step is kept in the build folder under e2e/in-level/.
#include "WindowedGame.h"

#include "engine/core/Settings.h"
#include "game/data/PlayerDataManager.h"
#include "game/ui/UIIngame.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace drift::test::e2e;

namespace {

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The hint's next move as the log last named it ("... first RIGHT", "... next UP").
std::string NextHintMove(const std::string& log) {
    const std::size_t first = log.rfind(", first "), next = log.rfind(", next ");
    std::size_t at = std::string::npos, skip = 0;
    if (first != std::string::npos && (next == std::string::npos || first > next))
        at = first, skip = 8;
    else if (next != std::string::npos)
        at = next, skip = 7;
    if (at == std::string::npos) return "";
    const std::size_t begin = at + skip;
    return log.substr(begin, log.find_first_of(" \n", begin) - begin);
}

// A swipe from the middle of the screen, as a player's drag (canvas directions, y up).
void Swipe(const WindowedGame& game, std::pair<float, float> way) {
    constexpr float kReach = 420;
    game.Drag(540, 960, 540 + way.first * kReach, 960 + way.second * kReach);
}

// Canvas points (y up) of what the test taps.
constexpr float kRowY = 1920 + UIIngame::kRowY;
constexpr float kResetX = UIIngame::kResetX, kHintX = 1080 + UIIngame::kHintX;
constexpr float kBoardPayY = 1020 - 475 + 250; // the board's pay-with-coins button
constexpr float kNoticeOkY = 1000 - 380 + 110; // the hint notice's button

TEST(InLevelE2E, AWrongSwipeThenResetThenAHintBoughtWithCoinsIsFollowedToTheWin) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is missing";
    const fs::path pictures = fs::path(DRIFT_TEST_BINARY_DIR) / "e2e" / "in-level";
    fs::remove_all(pictures);
    // A player who has the coins for a hint.
    WindowedGame game(
        "in-level", {"--level", "4", "--splash", "0", "--ads", "none"}, [](const fs::path& data) {
            drift::Settings(data / "settings.db").SetInt(PlayerDataManager::KEY_GOLD, 3000);
        });
    ASSERT_TRUE(game.ready()) << game.Log();
    ASSERT_TRUE(game.AnswerConsent()) << game.Log();
    ASSERT_TRUE(game.WaitForLog("Level 4 in play with the in-game bar", 30s)) << game.Log();
    std::this_thread::sleep_for(500ms);

    // Up from the start of level 4 ends where the exit can no longer be reached.
    Swipe(game, {0, 1});
    std::this_thread::sleep_for(800ms);
    EXPECT_TRUE(game.SavePicture(pictures / "1-dead-end.png"));

    // The bar's reset opens the level's lobby again.
    game.Click(kResetX, kRowY);
    ASSERT_TRUE(game.WaitForLog("In-game bar: reset level 4", 5s)) << game.Log();
    ASSERT_TRUE(WaitFor([&] { return Count(game.Log(), "Top bar shows LEVEL 4") >= 2; }, 10s))
        << game.Log();
    std::this_thread::sleep_for(600ms);
    game.Click(540, 960);
    ASSERT_TRUE(game.WaitForLog("Lobby: play level 4", 5s)) << game.Log();
    std::this_thread::sleep_for(300ms);

    game.Click(kHintX, kRowY);
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(game.SavePicture(pictures / "2-hint-board.png"));
    game.Click(540, kBoardPayY);
    ASSERT_TRUE(game.WaitForLog("Hint bought for level 4 (coin)", 5s)) << game.Log();
    ASSERT_TRUE(game.WaitForLog("Hint on for level 4", 10s)) << game.Log();
    std::this_thread::sleep_for(800ms);
    EXPECT_TRUE(game.SavePicture(pictures / "3-hint-notice.png"));
    EXPECT_EQ(
        drift::Settings(game.dataFolder() / "settings.db").GetInt(PlayerDataManager::KEY_GOLD), 500)
        << "charged once the hint is there";
    game.Click(540, kNoticeOkY);
    std::this_thread::sleep_for(400ms);
    game.Click(540, 960);
    ASSERT_TRUE(WaitFor([&] { return Count(game.Log(), "Lobby: play level 4") >= 2; }, 5s))
        << game.Log();
    std::this_thread::sleep_for(400ms);

    // Each move the way the arrow points.
    const std::map<std::string, std::pair<float, float>> ways = {
        {"LEFT", {-1, 0}}, {"RIGHT", {1, 0}}, {"UP", {0, 1}}, {"DOWN", {0, -1}}};
    int moves = 0;
    while (!game.LogHas("Win screen with") && moves < 6) {
        const std::string move = NextHintMove(game.Log());
        ASSERT_TRUE(ways.count(move)) << "no arrow after " << moves << " moves:\n" << game.Log();
        EXPECT_TRUE(game.SavePicture(pictures / ("4-arrow-" + std::to_string(moves + 1) + ".png")));
        const std::size_t made = Count(game.Log(), "Hint: ");
        Swipe(game, ways.at(move));
        ++moves;
        WaitFor(
            [&] { return Count(game.Log(), "Hint: ") > made || game.LogHas("Win screen with"); },
            3s);
        std::this_thread::sleep_for(300ms);
    }
    ASSERT_TRUE(game.WaitForLog("Win screen with", 5s)) << game.Log();
    EXPECT_EQ(moves, 4) << "the hint of level 4 is four moves";
    EXPECT_TRUE(game.SavePicture(pictures / "5-won.png"));
    EXPECT_TRUE(game.running());
}

} // namespace
