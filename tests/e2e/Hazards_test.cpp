// Spikes in a real window under Xvfb: a mouse drag into them loses the level, the lose screen's
// retry opens it again with its note on the lobby's card, and the hint's drags then win it.
#include "WindowedGame.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>

using namespace drift::test::e2e;

namespace {

// A drag of a third of the screen from its middle, as canvas directions (y up).
void Swipe(const WindowedGame& game, std::pair<float, float> way) {
    constexpr float kX = 540, kY = 960, kReach = 640;
    game.Drag(kX, kY, kX + way.first * kReach, kY + way.second * kReach);
}
constexpr std::pair<float, float> kLeft{-1, 0}, kRight{1, 0}, kDown{0, -1};

TEST(HazardsE2E, SpikesLoseTheLevelTheLobbyShowsItsNoteAndTheHintWinsIt) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is missing";
    // Level 7 brings in the spikes: right, down, left, right wins; down at once runs into them.
    WindowedGame game("spikes", {"--level", "7", "--splash", "0", "--ads", "none"});
    ASSERT_TRUE(game.ready()) << game.Log();
    ASSERT_TRUE(game.AnswerConsent()) << game.Log();
    ASSERT_TRUE(game.WaitForLog("Level 7 in play", 30s)) << game.Log();
    std::this_thread::sleep_for(300ms);
    Swipe(game, kDown);
    // The lose screen comes half a second after the death; its retry button is under the skip.
    ASSERT_TRUE(WaitFor(
        [&] {
            game.Click(540, 620);
            return game.WaitForLog("Lose screen: retry level 7", 1s);
        },
        15s))
        << "the spikes did not lose the level:\n"
        << game.Log();

    // The lobby of the same level says what the spikes do, on its card above the call to play.
    ASSERT_TRUE(game.WaitForLog("Lobby note: Spikes are deadly", 10s)) << game.Log();
    std::this_thread::sleep_for(1000ms);
    const auto card = game.PixelAt(110, 290);
    ASSERT_TRUE(card) << "no screenshot";
    const int r = static_cast<int>(*card >> 16), b = static_cast<int>(*card & 0xFF);
    EXPECT_GT(r, 220) << std::hex << *card << ": the note's cream card";
    EXPECT_GT(r - b, 15) << std::hex << *card;

    game.Click(540, 960);
    ASSERT_TRUE(game.WaitForLog("Lobby: play level 7", 5s)) << game.Log();
    std::this_thread::sleep_for(300ms);
    for (auto way : {kRight, kDown, kLeft, kRight}) {
        Swipe(game, way);
        std::this_thread::sleep_for(1200ms); // a slide takes half a second at most
    }
    EXPECT_TRUE(game.WaitForLog("Win screen with", 10s)) << "the level was not won:\n"
                                                         << game.Log();
}

} // namespace
