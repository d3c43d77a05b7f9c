// The character in the whole game: lobby, play, swipes through the touch stream, death and win.
#include "support/GameHarness.h"

#include "engine/physics/Rigidbody2D.h"
#include "game/board/GateScript.h"
#include "game/board/ScoreManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/player/Player.h"

#include <gtest/gtest.h>

using namespace drift;
using drift::test::GameHarness;
using drift::test::HarnessOptions;

namespace {

constexpr int kEndGame = static_cast<int>(GameState::END_GAME);

// The top row decides the first test: a slide right from column 1 crosses the one target at column
// 3 and ends against the wall at column 5.
HarnessOptions Fixture() {
    HarnessOptions options;
    options.levels = {{"room.lvl", "name: Room\n\n"
                                   "#######\n"
                                   "#@.*..#\n"
                                   "#.....#\n"
                                   "###E###\n"}};
    return options;
}

TEST(PlayerInGame, NoMoveInTheLobbyThenSwipesSlideTheCharacter) {
    GameHarness game(Fixture());
    ASSERT_TRUE(game.WaitForLobby());
    LevelManager& level = *game.gameManager()->CurrentLevelManager();
    Player& player = *level.player;
    const Vec3 start = player.transform().position();
    game.SwipeRight();
    // These frames give a swipe taken by mistake time to show up as a changed position.
    game.Step(30);
    EXPECT_EQ(player.transform().position(), start) << "the lobby takes no moves";

    game.Play();
    game.SwipeRight();
    // Input comes back a little after the stop, so this wait covers both the slide and the pause
    // behind it.
    ASSERT_TRUE(game.StepUntil([&] { return player.isAcceptingMoveInput; }, 120));
    // Four cells from column 1 to column 5, at 2 units a cell, make 8.
    EXPECT_NEAR(player.transform().position().x, start.x + 8, 1e-3f);
    EXPECT_EQ(level.scoreManager->currentScore, 1);
    // The room has a single target, so collecting it is enough to start the gate opening.
    EXPECT_TRUE(level.gate->isOpening);
}

TEST(PlayerInGame, TheFirstDeathLosesTheLevel) {
    GameHarness game(Fixture());
    ASSERT_TRUE(game.WaitForLobby());
    game.Play();
    LevelManager& level = *game.gameManager()->CurrentLevelManager();
    Player& player = *level.player;
    game.SwipeDown();
    // Death is called directly, since the room holds no enemy, and right after a swipe.
    player.reviveAndTeleportBackToInitialPosition();
    // The end state may come some frames after the death, hence the wait.
    ASSERT_TRUE(game.StepUntil([&] { return game.state() == kEndGame; }, 120));
    EXPECT_EQ(level.Result, LevelResult::Lose);
    EXPECT_EQ(player.transform().position(), (Vec3{99, 99, 0}));
    EXPECT_EQ(level.scoreManager->lifeLeft, 0);
    EXPECT_EQ(game.gameManager()->CurrentLevel(), 1) << "a loss does not move the record on";
}

} // namespace
