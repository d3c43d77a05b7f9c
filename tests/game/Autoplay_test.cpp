// The headless autoplay plays levels through the real game with the hint table's moves, and
// levels with enemies with their timed solutions.
#include "support/GameHarness.h"

#include "game/Game.h"

#include <gtest/gtest.h>

using drift::test::GameHarness;
using drift::test::HarnessOptions;

namespace {

TEST(Autoplay, WinsEveryShippedLevelWithItsHint) {
    GameHarness game;
    testing::internal::CaptureStdout();
    const int code = drift::game::RunAutoplay(game.engine(), {});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0) << out;
    const int levels = game.engine().sceneCountInBuildSettings() - 1;
    EXPECT_NE(out.find(std::to_string(levels) + " passed, 0 failed"), std::string::npos) << out;
    EXPECT_NE(out.find("e12_twins.lvl: passed, 4 moves timed"), std::string::npos)
        << "an enemy level says it was played with its timed solution\n"
        << out;
}

// Its hint line alone (swipe right, then down) runs into the spike; the timed solution waits.
TEST(Autoplay, PlaysAnEnemyLevelWithItsTimedSolutionAndSaysWhenItLoses) {
    const std::string level = "name: Guard\nscript: LevelNew1Script\nenemy: s spike up\n"
                              "timed: {}\n\n"
                              "#######\n#@....#\n#####.#\n#####.#\n#####.#\n#####s#\n#####.#\n"
                              "#####E#\n#######\n";
    auto with = [&](const std::string& moves) {
        std::string text = level;
        text.replace(text.find("{}"), 2, moves);
        return text;
    };
    HarnessOptions options;
    options.levels = {{"won.lvl", with("6@1.50 2@1.80")}, {"lost.lvl", with("6@0.10 2@0.40")}};
    GameHarness game(options);
    testing::internal::CaptureStdout();
    const int code = drift::game::RunAutoplay(game.engine(), {});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(code, 0);
    EXPECT_NE(out.find("level 1 won.lvl: passed, 2 moves timed"), std::string::npos) << out;
    EXPECT_NE(out.find("level 2 lost.lvl: FAILED, lost at"), std::string::npos) << out;
    EXPECT_NE(out.find("with its timed solution"), std::string::npos) << out;
}

TEST(Autoplay, ReportsALevelItsHintDoesNotWinAndExitsNonZero) {
    HarnessOptions options;
    // The shipped hint table's first line is one swipe up; this level needs a swipe right.
    options.levels = {{"a.lvl", "name: A\n\n#####\n#@*E#\n#####\n"},
                      {"b.lvl", "name: B\n\n###\n#E#\n#*#\n#@#\n###\n"}};
    GameHarness game(options);
    drift::game::GameOptions range;
    range.firstLevel = 1;
    range.lastLevel = 2;
    testing::internal::CaptureStdout();
    const int code = drift::game::RunAutoplay(game.engine(), range);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(code, 0);
    EXPECT_NE(out.find("level 1 a.lvl: FAILED"), std::string::npos) << out;
    EXPECT_NE(out.find("1 passed, 1 failed"), std::string::npos) << out;
}

} // namespace
