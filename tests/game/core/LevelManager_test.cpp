// The level manager in real level scenes: its report on creation, the swipe input it switches,
// and the per-frame check that decides the level.
#include "support/GameHarness.h"

#include "game/board/GateScript.h"
#include "game/board/ScoreManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/data/ProgressSaveLoad.h"
#include "game/player/Player.h"
#include "game/player/SwipeManager.h"

#include <gtest/gtest.h>

using drift::test::GameHarness;

namespace {

// Drives whole levels through the game harness and checks how the level manager decides them. Each
// test starts in the lobby, enters play, then swipes or sets the lives and gate flags directly and
// steps frames. A result is decided first, and the game state reaches its end a little later, so
// tests wait for the two separately. Progress and counters are read last, to show that the ending
// took effect once.
constexpr int kInGame = static_cast<int>(GameState::IN_GAME);
constexpr int kEndGame = static_cast<int>(GameState::END_GAME);

class LevelManagerTest : public ::testing::Test {
protected:
    GameHarness game;
    GameManager& gm() { return *game.gameManager(); }
    LevelManager& level() { return *gm().CurrentLevelManager(); }

    // A failed assertion here keeps the test body from running, so the accessors above are not
    // used without a lobby.
    void SetUp() override { ASSERT_TRUE(game.WaitForLobby()); }
};

TEST_F(LevelManagerTest, FindsTheLevelsPiecesAndKeepsSwipesOffUntilPlayStarts) {
    ASSERT_TRUE(level().player);
    EXPECT_TRUE(level().player->CompareTag("Player"));
    ASSERT_TRUE(level().scoreManager);
    ASSERT_TRUE(level().gate);
    ASSERT_TRUE(level().swipeManager);
    EXPECT_EQ(level().Result, LevelResult::NotDecided);
    EXPECT_FALSE(level().swipeManager->gameObject().activeSelf()) << "no move in the lobby";

    game.Play();
    EXPECT_EQ(game.state(), kInGame);
    EXPECT_TRUE(level().swipeManager->gameObject().activeSelf());
}

TEST_F(LevelManagerTest, SwipingTheFirstLevelThroughItsTargetWinsIt) {
    game.Play();
    game.SwipeUp();
    ASSERT_TRUE(game.StepUntil([&] { return level().Result != LevelResult::NotDecided; }, 600));
    EXPECT_EQ(level().Result, LevelResult::Win);
    EXPECT_FALSE(level().isEndableLevel);
    EXPECT_FALSE(level().player->isAcceptingMoveInput);
    ASSERT_TRUE(game.StepUntil([&] { return game.state() == kEndGame; }, 60));
    EXPECT_EQ(gm().CurrentLevel(), 2);
    // The list counts from zero, so entry 0 is level 1, the one just won, while the current level
    // has already moved on to 2.
    EXPECT_TRUE(ProgressSaveLoad::gameDataList[0].won);
}

TEST_F(LevelManagerTest, ALossAndTheOpenExitInTheSameFrameEndAsALoss) {
    game.Play();
    // Both conditions are set before a single step, so the same check sees them together and the
    // order of its tests decides the result.
    level().scoreManager->lifeLeft = 0;
    level().gate->isHereAndGateOpen = true;
    game.Step();
    EXPECT_EQ(level().Result, LevelResult::Lose);
    EXPECT_FALSE(level().isEndableLevel);
    // Losing moves the player to 99, 99.
    const drift::Vec3 at = level().player->transform().position();
    EXPECT_EQ(at.x, 99);
    EXPECT_EQ(at.y, 99);
    EXPECT_FALSE(level().player->isAcceptingMoveInput);

    // The gate flag stays set during this wait, so a check that still ran could find the exit
    // open.
    ASSERT_TRUE(game.StepUntil([&] { return game.state() == kEndGame; }, 60));
    EXPECT_EQ(level().Result, LevelResult::Lose) << "the exit never turned it into a win";
    EXPECT_EQ(gm().CurrentLevel(), 1);
    EXPECT_EQ(gm().loseRetryInterCounter, 1) << "ended once";
}

TEST_F(LevelManagerTest, TheLevelEndsOncePerScene) {
    game.Play();
    level().gate->isHereAndGateOpen = true;
    game.Step();
    EXPECT_EQ(level().Result, LevelResult::Win);
    // The reverse order of the test above: the win is already decided when the lives run out.
    level().scoreManager->lifeLeft = 0;
    game.Step();
    EXPECT_EQ(level().Result, LevelResult::Win) << "a later loss does not end it again";
    ASSERT_TRUE(game.StepUntil([&] { return game.state() == kEndGame; }, 60));
    // The extra second gives a repeated ending time to show up as level 3.
    game.StepSeconds(1);
    EXPECT_EQ(gm().CurrentLevel(), 2) << "advanced once";
}

TEST_F(LevelManagerTest, NothingIsCheckedOutsidePlay) {
    // The same flag wins within one step during play; here Play is not called.
    level().gate->isHereAndGateOpen = true;
    game.StepSeconds(1);
    EXPECT_EQ(level().Result, LevelResult::NotDecided) << "the lobby runs no check";
}

} // namespace
