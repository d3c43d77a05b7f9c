// Keys and the chest of keys in a real window under Xvfb, played with the mouse: a key picked
// up on the third level flies into the top bar's key strip, and a player who comes back with
// three keys finds the chest of keys in the lobby, opens its chests and closes it.
#include "WindowedGame.h"

#include "engine/core/Settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>

using namespace std::chrono_literals;

namespace {

using namespace drift::test::e2e;

// The yellows of keys and coins, unlike the brown of a closed chest, the grey of an empty key
// slot or the cream of the panels.
bool IsGold(std::uint32_t rgb) {
    return (rgb >> 16) > 0xE0 && ((rgb >> 8) & 0xFF) > 0xA0 && (rgb & 0xFF) < 0xA0;
}

TEST(EndOfLevelE2E, AKeyOnTheBoardFliesIntoTheTopBar) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is missing";
    WindowedGame game("key", {"--splash", "0", "--ads", "none", "--level", "3"});
    ASSERT_TRUE(game.ready()) << game.Log();
    ASSERT_TRUE(game.AnswerConsent()) << game.Log();
    ASSERT_TRUE(game.WaitForLog("Top bar shows LEVEL 3", 10s)) << game.Log();
    std::this_thread::sleep_for(500ms);

    // Left, up, then right along the top row, over the key.
    constexpr float kX = 540, kY = 960, kReach = 380;
    game.Drag(kX, kY, kX - kReach, kY);
    std::this_thread::sleep_for(1200ms);
    game.Drag(kX, kY, kX, kY + kReach);
    std::this_thread::sleep_for(1200ms);
    game.Drag(kX, kY, kX + kReach, kY);
    ASSERT_TRUE(game.WaitForLog("Key of level 3 collected", 5s)) << game.Log();

    // The strip is in view for a second once the key has landed in its first slot; the other
    // slots stay empty.
    std::this_thread::sleep_for(1000ms);
    auto first = game.PixelAt(722, 1820);
    auto third = game.PixelAt(862, 1820);
    ASSERT_TRUE(first && third) << "no screenshot";
    EXPECT_TRUE(IsGold(*first)) << std::hex << *first << ": the key in its slot";
    EXPECT_FALSE(IsGold(*third)) << std::hex << *third << ": an empty slot";
}

TEST(EndOfLevelE2E, ThreeKeysOpenTheChestInTheLobby) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is missing";
    WindowedGame game("chest", {"--splash", "0", "--ads", "none"}, [](const fs::path& data) {
        drift::Settings(data / "settings.db").SetInt("KEY", 3);
    });
    ASSERT_TRUE(game.ready()) << game.Log();
    ASSERT_TRUE(game.AnswerConsent()) << game.Log();
    ASSERT_TRUE(game.WaitForLog("Chest of keys with 3 keys", 10s)) << game.Log();
    std::this_thread::sleep_for(500ms);

    // The first row of chests; each key opens one and pays its coins.
    for (float x : {290.0f, 540.0f, 790.0f}) {
        game.Click(x, 1000);
        std::this_thread::sleep_for(300ms);
    }
    EXPECT_TRUE(WaitFor(
        [&] {
            const std::string log = game.Log();
            int chests = 0;
            for (auto at = log.find("Chest: "); at != std::string::npos;
                 at = log.find("Chest: ", at + 1))
                ++chests;
            return chests == 3;
        },
        5s))
        << game.Log();
    // Where a closed chest shows its brown lid, an opened one shows its coin.
    auto opened = game.PixelAt(290, 1030);
    auto closed = game.PixelAt(290, 810);
    ASSERT_TRUE(opened && closed) << "no screenshot";
    EXPECT_TRUE(IsGold(*opened)) << std::hex << *opened << ": the coin in the opened chest";
    EXPECT_FALSE(IsGold(*closed)) << std::hex << *closed << ": a chest still closed";

    // Close, at the top right of the panel.
    game.Click(925, 1655);
    EXPECT_TRUE(game.WaitForLog("Chest of keys closed, 0 keys left behind", 5s)) << game.Log();
    EXPECT_TRUE(game.running());
}

} // namespace
