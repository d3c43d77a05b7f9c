// The win screen's triple-coins video in a real window under Xvfb on the desktop's advert
// network: with every advert filled, the first level won with the mouse, the video watched to
// the end (its close button probed on a screenshot), closed, and three times the level's coins
// stored and counted into the top bar; with no fill, "No Video!" and nothing paid, the screen's
// collect button still there. Pictures of the steps are kept in the build folder under
// e2e/win-video/.
#include "WindowedGame.h"

#include "engine/core/Settings.h"
#include "game/data/PlayerDataManager.h"
#include "game/ui/UiWin.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace {

using namespace drift::test::e2e;

// Canvas points (y up) of the win screen's buttons and of the message dialog's OK.
constexpr float kVideoY = 960 - 430, kCollectY = 960 - 650, kDialogOkY = 960 - 260 + 110;
// The top bar's coin counter, right of its coin icon.
constexpr float kCoinsLeft = 135, kCoinsRight = 320, kCoinsBottom = 1782, kCoinsTop = 1862;

int StoredCoins(const WindowedGame& game) {
    return drift::Settings(game.dataFolder() / "settings.db")
        .GetInt(PlayerDataManager::KEY_GOLD, 0);
}

fs::path Pictures() {
    return fs::path(DRIFT_TEST_BINARY_DIR) / "e2e" / "win-video";
}

TEST(WinVideoE2E, TheTripleCoinsVideoWatchedToTheEndPaysThreeHundredCoins) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is missing";
    WindowedGame game("win-video", {"--splash", "1", "--ads", "fill", "--set",
                                    "ads_video_seconds=6", "--set", "ads_load_seconds=0.3"});
    ASSERT_TRUE(game.ready()) << game.Log();
    ASSERT_TRUE(game.AnswerConsent()) << game.Log();
    ASSERT_TRUE(game.CloseLaunchAdvert()) << game.Log();
    ASSERT_TRUE(game.WaitForLog("Start overlay hidden", 30s)) << game.Log();
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(game.WinTheFirstLevel()) << game.Log();
    std::this_thread::sleep_for(600ms);
    EXPECT_TRUE(game.SavePicture(Pictures() / "1-won.png"));

    game.Click(540, kVideoY);
    const std::string watched = game.WatchRewardedVideo(UiWin::kPlacementX3, [&] {
        EXPECT_FALSE(game.LogHas("Win paid")) << "paid during the countdown";
    });
    ASSERT_EQ(watched, "") << game.Log();
    EXPECT_TRUE(game.WaitForLog("Win paid 300 coins (video_reward_end_game)", 5s)) << game.Log();
    EXPECT_TRUE(game.WaitForLog("Top bar shows 300 coins", 5s)) << game.Log();
    EXPECT_EQ(StoredCoins(game), 300);
    EXPECT_TRUE(game.SavePicture(Pictures() / "2-paid.png"));
    // The screen closes by itself and the next level's lobby comes, the coins still in view.
    ASSERT_TRUE(game.WaitForLog("Top bar shows LEVEL 2", 10s)) << game.Log();
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(game.SavePicture(Pictures() / "3-next-lobby.png"));
    EXPECT_EQ(game.NumberAt(kCoinsLeft, kCoinsBottom, kCoinsRight, kCoinsTop), "300");
    EXPECT_FALSE(game.LogHas("(end_game)")) << "the coins are paid once";
    EXPECT_TRUE(game.running());
}

TEST(WinVideoE2E, WithNoFillTheTripleCoinsVideoSaysNoVideoAndPaysNothing) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is missing";
    WindowedGame game("win-novideo", {"--splash", "0", "--ads", "none"});
    ASSERT_TRUE(game.ready()) << game.Log();
    ASSERT_TRUE(game.AnswerConsent()) << game.Log();
    ASSERT_TRUE(game.WaitForLog("Top bar shows LEVEL 1", 30s)) << game.Log();
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(game.WinTheFirstLevel()) << game.Log();
    std::this_thread::sleep_for(600ms);

    game.Click(540, kVideoY);
    ASSERT_TRUE(game.WaitForLog("Message dialog: No Video!", 10s)) << game.Log();
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(game.SavePicture(Pictures() / "4-no-video.png"));
    EXPECT_FALSE(game.LogHas("Desktop rewarded video"));
    EXPECT_FALSE(game.LogHas("Win paid"));
    EXPECT_EQ(StoredCoins(game), 0);

    // The coins as they are are still there to collect once the dialog is closed.
    game.Click(540, kDialogOkY);
    std::this_thread::sleep_for(400ms);
    game.Click(540, kCollectY);
    EXPECT_TRUE(game.WaitForLog("Win paid 100 coins (end_game)", 5s)) << game.Log();
    EXPECT_TRUE(game.WaitForLog("Top bar shows 100 coins", 5s)) << game.Log();
    EXPECT_EQ(StoredCoins(game), 100);
    EXPECT_EQ(game.NumberAt(kCoinsLeft, kCoinsBottom, kCoinsRight, kCoinsTop), "100");
}

} // namespace
