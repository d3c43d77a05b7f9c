// The game in a real window under Xvfb on a fresh data folder, played with the mouse: the advert
// consent answered, the app-open advert at launch closed after its countdown, the lobby with
// "LEVEL 1", a click on the play area, a drag that slides the character through the first
// level, the win screen read on a screenshot and its coins collected into the top bar, and the
// next lobby's gift video watched to the end on the desktop's advert network (its close button
// probed on a screenshot) and paid out. With no fill the gift says "No Video!".
#include "WindowedGame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace {

using namespace drift::test::e2e;

TEST(LobbyE2E, PlaysTheFirstLevelThenWatchesTheGiftVideoToTheEndForItsPayout) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is missing";
    WindowedGame game("lobby", {"--splash", "1", "--ads", "fill", "--set", "ads_video_seconds=3",
                                "--set", "ads_load_seconds=0.3"});
    ASSERT_TRUE(game.ready()) << game.Log();

    ASSERT_TRUE(game.AnswerConsent()) << game.Log();
    // The app-open advert shows as soon as it has loaded after launch; its close button comes
    // after the countdown and lets the player into the game.
    ASSERT_TRUE(game.CloseLaunchAdvert()) << game.Log();

    ASSERT_TRUE(game.WaitForLog("Top bar shows LEVEL 1", 30s)) << game.Log();
    ASSERT_TRUE(game.WaitForLog("Start overlay hidden", 10s)) << game.Log();
    ASSERT_TRUE(game.LogHas("Desktop banner shown")) << game.Log();
    std::this_thread::sleep_for(200ms);

    // The play area covers the middle of the screen; the first level is one slide up.
    ASSERT_TRUE(game.WinTheFirstLevel()) << game.Log();

    // The win screen as the player sees it: the upper faces of the green collect button and of
    // the orange video button, above their captions.
    std::this_thread::sleep_for(600ms);
    auto collect = game.PixelAt(540, 385);
    auto video = game.PixelAt(540, 612);
    ASSERT_TRUE(collect && video) << "no screenshot";
    EXPECT_TRUE(IsNear(*collect, 0x3DD68C)) << std::hex << *collect << ": the collect button";
    EXPECT_TRUE(IsNear(*video, 0xFF9F43)) << std::hex << *video << ": the video button";

    // Collecting: the coins count up in the top bar, then the next level's lobby comes.
    game.Click(540, 320);
    EXPECT_TRUE(game.WaitForLog("Win paid 100 coins (end_game)", 5s)) << game.Log();
    EXPECT_TRUE(game.WaitForLog("Top bar shows 100 coins", 5s)) << game.Log();
    ASSERT_TRUE(game.WaitForLog("Top bar shows LEVEL 2", 10s)) << game.Log();
    std::this_thread::sleep_for(500ms);

    // The gift: a rewarded video over the game, which only pays once watched to the end.
    game.Click(985, 1685); // the gift, at the right end of the lobby's row
    const std::string watched = game.WatchRewardedVideo("video_reward_gift_box", [&] {
        EXPECT_FALSE(game.LogHas("Gift: ")) << "paid during the countdown";
    });
    EXPECT_EQ(watched, "") << game.Log();
    EXPECT_TRUE(game.WaitForLog("Gift: ", 5s)) << game.Log();
    EXPECT_TRUE(game.running());
}

TEST(LobbyE2E, WithNoFillTheGiftSaysNoVideo) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is missing";
    WindowedGame game("novideo", {"--splash", "1", "--ads", "none"});
    ASSERT_TRUE(game.ready()) << game.Log();
    ASSERT_TRUE(game.AnswerConsent()) << game.Log();
    ASSERT_TRUE(game.WaitForLog("Start overlay hidden", 30s)) << game.Log();
    std::this_thread::sleep_for(300ms);
    game.Click(985, 1685); // the gift, at the right end of the lobby's row
    EXPECT_TRUE(game.WaitForLog("Message dialog: No Video!", 10s)) << game.Log();
    EXPECT_FALSE(game.LogHas("Desktop rewarded video"));
    EXPECT_FALSE(game.LogHas("app-open advert '' shown")) << "nothing fills";
}

} // namespace
