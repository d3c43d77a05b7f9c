// The shop and the lucky wheel in a real window under Xvfb, played with the mouse on a fresh
// profile that holds 600 coins: the Scout's cap bought and equipped in the shop, seen on the
// character of level 1 (the picture is kept as e2e-shop-level1.png in the build folder), then,
// back in the lobby after the win and its coins, the wheel's free spin (e2e-shop-wheel.png).
#include "Picture.h"
#include "WindowedGame.h"

#include "engine/core/Settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace {

using namespace drift::test::e2e;

// The lobby's row under the top bar: SPIN at its left end, SHOP beside it.
constexpr float kRowY = 1920 - 235, kSpinX = 95, kShopX = 260;
// The shop's cards on the reference canvas: the first row's action buttons.
constexpr float kRookieButtonX = 200, kScoutButtonX = 540, kCardButtonsY = 693;
// The character of level 1 stands at its start, low in the middle of the board; its head is a
// little above its centre.
constexpr drift::Vec2 kLevel1Head{540, 532};

// Clicks until the game logs `text`: for clicks that do no harm when repeated.
bool ClickUntil(WindowedGame& game, float x, float y, const std::string& text) {
    return WaitFor(
        [&] {
            game.Click(x, y);
            return game.WaitForLog(text, 2s);
        },
        15s);
}

bool IsCoral(Pixel p) {
    return p.r > 200 && p.g < 140 && p.b < 140;
}

TEST(ShopE2E, BuysAndEquipsACapThatTheLevelsCharacterWearsThenSpinsTheWheel) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is missing";
    WindowedGame game("shop", {"--splash", "1", "--ads", "none"}, [](const fs::path& data) {
        drift::Settings settings(data / "settings.db");
        settings.SetInt("GOLD", 600);
        settings.SetInt("ads_consent", 1); // adverts asked about before
    });
    ASSERT_TRUE(game.ready()) << game.Log();
    ASSERT_TRUE(game.WaitForLog("Start overlay hidden", 30s)) << game.Log();
    std::this_thread::sleep_for(300ms);

    ASSERT_TRUE(ClickUntil(game, kShopX, kRowY, "Shop opened")) << game.Log();
    std::this_thread::sleep_for(300ms);
    game.Click(kScoutButtonX, kCardButtonsY); // 500 coins
    ASSERT_TRUE(game.WaitForLog("Shop: HAT 1 bought for 500 coins", 10s)) << game.Log();
    std::this_thread::sleep_for(200ms);
    // Back to the first look and on again to the cap.
    game.Click(kRookieButtonX, kCardButtonsY);
    ASSERT_TRUE(game.WaitForLog("Shop: HAT 0 equipped", 10s)) << game.Log();
    std::this_thread::sleep_for(200ms);
    game.Click(kScoutButtonX, kCardButtonsY);
    ASSERT_TRUE(game.WaitForLog("Shop: HAT 1 equipped", 10s)) << game.Log();
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(ClickUntil(game, 1005, 1695, "Shop closed")) << game.Log(); // its close button
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(ClickUntil(game, 540, 960, "Lobby: play level 1")) << game.Log();
    std::this_thread::sleep_for(500ms);
    const fs::path level1 = fs::path(DRIFT_TEST_BINARY_DIR) / "e2e-shop-level1.png";
    ASSERT_TRUE(game.SavePicture(level1));
    Picture picture(level1);
    ASSERT_TRUE(picture.ok());
    // The red cap, somewhere on the character's head.
    bool cap = false;
    for (float dx = -40; dx <= 40 && !cap; dx += 8)
        for (float dy = -30; dy <= 40 && !cap; dy += 8)
            cap = IsCoral(picture.At({kLevel1Head.x + dx, kLevel1Head.y + dy}));
    EXPECT_TRUE(cap) << "the character wears the cap (" << level1 << ")";

    game.DragUp(540, 1920 * 0.3f, 1920 * 0.6f);
    ASSERT_TRUE(game.WaitForLog("Win screen with 100 coins", 15s)) << game.Log();
    std::this_thread::sleep_for(600ms);
    ASSERT_TRUE(ClickUntil(game, 540, 320, "Win paid 100 coins")) << game.Log(); // collect
    ASSERT_TRUE(game.WaitForLog("Top bar shows LEVEL 2", 20s)) << game.Log();
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(ClickUntil(game, kSpinX, kRowY, "Lucky wheel opened")) << game.Log();
    std::this_thread::sleep_for(300ms);
    game.Click(540 - 245, 170 + 575); // the free spin
    ASSERT_TRUE(game.WaitForLog("Lucky wheel: free spin lands on slot", 10s)) << game.Log();
    EXPECT_TRUE(WaitFor(
        [&] {
            const std::string log = game.Log();
            return log.find("Lucky wheel: ", log.find("free spin lands on slot") + 30) !=
                   std::string::npos;
        },
        15s))
        << game.Log();
    EXPECT_TRUE(game.SavePicture(fs::path(DRIFT_TEST_BINARY_DIR) / "e2e-shop-wheel.png"));
    EXPECT_TRUE(game.running());
}

} // namespace
