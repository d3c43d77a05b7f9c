// Enemy levels in the whole game: death loses the level (the lose screen retries it), the
// robots run in the lobby and stop while the game is paused, and their move loop follows them.
#include "support/GameHarness.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/enemies/MovingSpikeEnemy.h"
#include "game/ui/UiLose.h"

#include <gtest/gtest.h>

using namespace drift;
using drift::test::GameHarness;
using drift::test::HarnessOptions;

namespace {

// Plays one-level games through the harness, from the lobby to the lose screen, and checks how
// enemy robots tie in with the rest of the game. Each test builds its harness from a level text
// and waits for the lobby before it looks up the level's objects. After that it drives the game by
// steps, swipes or taps and reads the outcome from the level manager, the game state, the screen
// or the sound manager.
HarnessOptions OneLevel(const std::string& text) {
    HarnessOptions options;
    options.levels = {{"robots.lvl", text}};
    return options;
}

// Asked for on each use rather than kept, because a retry opens a fresh scene of the level and a
// pointer from before it would not show the new result.
LevelManager* Level(GameHarness& game) {
    return game.gameManager()->CurrentLevelManager();
}

} // namespace

TEST(EnemyLevels, RunningIntoAFrontLosesTheLevelAndTheLoseScreenOpensItAgain) {
    GameHarness game(OneLevel("name: Front\nscript: LevelNew5Script\nenemy: a spike left\n"
                              "enemy: b spike left\n\n"
                              "#######\n"
                              "#@..a.#\n"
                              "#b#####\n"
                              "#E#####\n"
                              "#######\n"));
    ASSERT_TRUE(game.WaitForLobby());
    game.Play();
    game.SwipeRight();
    ASSERT_TRUE(game.StepUntil([&] { return Level(game)->Result == LevelResult::Lose; }, 60));
    // The level's result, the game's state and the screen are separate, so each is waited for in
    // turn; the retry button is tapped only once IsShow holds.
    EXPECT_TRUE(
        game.StepUntil([&] { return game.state() == static_cast<int>(GameState::END_GAME); }, 60));
    auto* lose = game.Find<UiLose>();
    ASSERT_NE(lose, nullptr);
    ASSERT_TRUE(game.StepUntil([&] { return lose->IsShow(); }, 60)) << "the lose screen is up";
    ASSERT_TRUE(game.TapObject(lose->btnRetry->gameObject()));
    ASSERT_TRUE(game.WaitForLobby());
    EXPECT_EQ(Level(game)->Result, LevelResult::NotDecided) << "a fresh scene of the level";
}

TEST(EnemyLevels, RobotsRunInTheLobbyAndStandStillWhileTheGameIsPaused) {
    // LevelNew1Script: up 8 in 1 s, wait 1, down 8 in 1 s, wait 1.
    GameHarness game(OneLevel("name: Lobby\nscript: LevelNew1Script\nenemy: a spike up\n\n"
                              "#####\n"
                              "#@#.#\n"
                              "#..a#\n"
                              "#E###\n"
                              "#####\n"));
    ASSERT_TRUE(game.WaitForLobby());
    auto* spike = game.Find<MovingSpikeEnemy>();
    ASSERT_NE(spike, nullptr);
    const float y0 = spike->rgbd->position().y;
    // At 8 per second half a second is worth about 4, so the bound of 3 leaves room for a slightly
    // late start.
    game.StepSeconds(0.5f);
    EXPECT_EQ(game.state(), static_cast<int>(GameState::LOBBY));
    EXPECT_GT(spike->rgbd->position().y, y0 + 3) << "it patrols before play starts";

    game.gameManager()->Pause();
    const float paused = spike->rgbd->position().y;
    const long steps = Level(game)->physicsSteps;
    game.StepSeconds(2.0f);
    EXPECT_EQ(spike->rgbd->position().y, paused);
    EXPECT_EQ(Level(game)->physicsSteps, steps);

    game.gameManager()->Resume();
    // 0.5 s before the pause and 0.2 s after it make 0.7 s, still inside the 1 s climb, so y
    // should have grown. A much longer run could catch the robot on its way down.
    game.StepSeconds(0.2f);
    EXPECT_GT(spike->rgbd->position().y, paused);
}

// LevelDemo5AIScript: the gun only turns; the spike waits 1 s, walks 1 s, waits 1 s, turns 1 s...
TEST(EnemyLevels, TheMoveLoopPlaysWhileARobotMovesWhateverTheOthersDo) {
    GameHarness game(OneLevel("name: Loop\nscript: LevelDemo5AIScript\nenemy: g gun down\n"
                              "enemy: s spike down\n\n"
                              "#########\n"
                              "#@#######\n"
                              "#.......#\n"
                              "#.g...s.#\n"
                              "#.......#\n"
                              "#.......#\n"
                              "#.......#\n"
                              "#.......#\n"
                              "#.......#\n"
                              "#.......#\n"
                              "#E#######\n"
                              "#########\n"));
    ASSERT_TRUE(game.WaitForLobby());
    SoundManager* sound = SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    auto* spike = game.Find<MovingSpikeEnemy>();
    int framesMoving = 0, framesHeard = 0;
    for (int frame = 0; frame < 4 * 60; ++frame) {
        game.Step();
        if (!spike->isMoving && !sound->isPlayEnemyMove) continue;
        framesMoving += spike->isMoving;
        framesHeard += sound->isPlayEnemyMove;
        EXPECT_EQ(sound->isPlayEnemyMove, spike->isMoving) << "frame " << frame;
    }
    // The walk lasts 1 s of the 4 s played, about 60 frames, so more than 50 shows that the flags
    // were compared during a real walk.
    EXPECT_GT(framesMoving, 50);
    EXPECT_EQ(framesHeard, framesMoving);
}
