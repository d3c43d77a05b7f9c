// Enemy levels in a real window under Xvfb: a spike robot drawn on the board walks its patrol
// before the player has swiped (the pictures show it move), and running into a robot's front
// loses the level, whose lose screen opens it again.
#include "e2e/WindowedGame.h"

#include <gtest/gtest.h>

using namespace drift::test::e2e;

namespace {

// The robots' purple (#A66CFF, darker #7E48D6) and nothing else of the board's.
bool IsRobot(std::uint32_t rgb) {
    const int r = static_cast<int>(rgb >> 16), g = static_cast<int>((rgb >> 8) & 0xFF),
              b = static_cast<int>(rgb & 0xFF);
    return b > 200 && r > 110 && r < 190 && g > 60 && g < 130;
}

struct RobotPixels {
    long count = 0;
    double meanY = 0; // canvas y, up
};

RobotPixels Robots(const SDL_Surface& picture) {
    RobotPixels out;
    for (float y = 200; y < 1700; y += 8)
        for (float x = 40; x < 1040; x += 8)
            if (IsRobot(WindowedGame::PixelOf(picture, x, y))) {
                ++out.count;
                out.meanY += y;
            }
    if (out.count) out.meanY /= static_cast<double>(out.count);
    return out;
}

// Waits (under the loading cover's fade, on a busy machine) until a picture shows at least
// `pixels` of robot; that picture's robots.
// The robots of a fresh picture of the window; none when no picture came.
RobotPixels LookAtRobots(const WindowedGame& game) {
    RobotPixels seen;
    SDL_Surface* loaded = game.FreshPicture();
    if (!loaded) return seen;
    if (SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0)) {
        seen = Robots(*rgb);
        SDL_FreeSurface(rgb);
    }
    SDL_FreeSurface(loaded);
    return seen;
}

RobotPixels WaitForRobots(const WindowedGame& game, long pixels) {
    RobotPixels seen;
    WaitFor(
        [&] {
            seen = LookAtRobots(game);
            return seen.count >= pixels;
        },
        20s);
    return seen;
}

// The level's number in the built level list (blank lines and ';' comments are no level).
int LevelNumber(const std::string& file) {
    std::istringstream list(ReadAll(fs::path(DRIFT_TEST_BINARY_DIR) / "assets/levels/levels.txt"));
    int number = 0;
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == ';') continue;
        ++number;
        if (line == file) return number;
    }
    return 0;
}

WindowedGame OnLevel(const std::string& name, int level) {
    return WindowedGame(name, {"--splash", "0", "--ads", "none", "--level", std::to_string(level)});
}

TEST(EnemiesE2E, ASpikeWalksItsPatrolOnTheBoardBeforeAnySwipe) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is missing";
    // "Sentry": one spike walking four cells up its column and back, every 4 s.
    const int level = LevelNumber("e01_sentry.lvl");
    ASSERT_GT(level, 0);
    WindowedGame game = OnLevel("patrol", level);
    ASSERT_TRUE(game.ready()) << game.Log();
    ASSERT_TRUE(game.AnswerConsent()) << game.Log();
    ASSERT_TRUE(game.WaitForLog("Top bar shows LEVEL " + std::to_string(level), 20s)) << game.Log();
    ASSERT_GT(WaitForRobots(game, 25).count, 25) << "the robot is drawn";
    double lowest = 1e9, highest = -1e9;
    for (int shot = 0; shot < 12; ++shot) {
        const RobotPixels robots = LookAtRobots(game);
        ASSERT_GT(robots.count, 25) << "the robot is still drawn";
        lowest = std::min(lowest, robots.meanY);
        highest = std::max(highest, robots.meanY);
        std::this_thread::sleep_for(350ms);
    }
    // Four cells of a nine-row board fitted to the screen are several hundred canvas points.
    EXPECT_GT(highest - lowest, 200) << "the robot moved between the pictures";
    EXPECT_TRUE(game.running());
}

TEST(EnemiesE2E, RunningIntoARobotsFrontLosesTheLevelAndItOpensAgain) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is missing";
    // "Minefield": the spike right of the start faces it, whatever the time.
    const int level = LevelNumber("e15_minefield.lvl");
    ASSERT_GT(level, 0);
    WindowedGame game = OnLevel("front", level);
    ASSERT_TRUE(game.ready()) << game.Log();
    ASSERT_TRUE(game.AnswerConsent()) << game.Log();
    ASSERT_TRUE(game.WaitForLog("Top bar shows LEVEL " + std::to_string(level), 20s)) << game.Log();
    ASSERT_GT(WaitForRobots(game, 12 * 15).count, 12 * 15) << "twelve robots are drawn";
    game.Press("Right");
    // The lose screen comes half a second later; its TRY AGAIN opens the level again.
    EXPECT_TRUE(WaitFor(
        [&] {
            game.Click(540, 620);
            return game.WaitForLog("Lose screen: retry level " + std::to_string(level), 500ms);
        },
        15s))
        << game.Log();
    EXPECT_TRUE(game.running());
}

} // namespace
