// The key piece in the running game: picked up by a slide over it, flown into the top bar's key
// strip, and given once per level however the level is replayed.
#include "support/GameHarness.h"

#include "engine/ui/RectTransform.h"
#include "game/board/KeyPickup.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/Profile.h"
#include "game/player/Player.h"
#include "game/ui/UiController.h"
#include "game/ui/UiTop.h"

#include <gtest/gtest.h>

using drift::test::GameHarness;
using drift::test::HarnessOptions;

namespace {

// A slide to the right passes the key and smashes the target; a slide down wins.
constexpr const char* kKeyLevel = "name: Key\n\n######\n#@.K*#\n####E#\n######\n";

HarnessOptions TwoKeyLevels() {
    HarnessOptions options;
    options.levels = {{"a.lvl", kKeyLevel}, {"b.lvl", kKeyLevel}};
    return options;
}

class KeyTest : public ::testing::Test {
protected:
    GameHarness game{TwoKeyLevels()};

    void SetUp() override { ASSERT_TRUE(game.WaitForLobby()); }
    GameManager& gm() { return *game.gameManager(); }
    PlayerDataManager& data() { return *gm().GetPlayerDataManager(); }
    KeyPickup* Key() { return game.Find<KeyPickup>(); }
    bool KeyOnBoard() { return Key() && Key()->gameObject().activeInHierarchy(); }
    // Plays the slide over the key and waits for the character to stop.
    void SlideOverTheKey() {
        game.Play();
        game.SwipeRight();
        Player* player = game.Find<Player>();
        ASSERT_TRUE(game.StepUntil([&] { return player->isAcceptingMoveInput; }, 120));
    }
    void Reload(int level) {
        gm().LoadLevelWithIndex(level);
        ASSERT_TRUE(game.WaitForLobby());
    }
};

TEST_F(KeyTest, ASlideOverTheKeyGivesOneKeyThatFliesIntoTheTopBar) {
    ASSERT_TRUE(KeyOnBoard());
    SlideOverTheKey();
    EXPECT_EQ(gm().Profile().GetKey(), 1);
    EXPECT_FALSE(KeyOnBoard());
    EXPECT_TRUE(gm().dataLevel.isKeyCollected);
    EXPECT_TRUE(data().GetDataLevel().isKeyCollected) << "stored with the record";
    EXPECT_TRUE(data().GetKeyCollected(1));

    // On its way the key flies inside the strip that slides into view; its slot fills when it
    // lands.
    UiTop* top = UiController::Main()->UiTop.get();
    const std::string full = data().dataTexture->GetIconKey(true);
    drift::GameObject* flying = game.FindByName("Flying");
    ASSERT_NE(flying, nullptr);
    EXPECT_EQ(flying->parent(), &top->objKey->gameObject());
    EXPECT_NE(top->listImgKeys[0]->sprite, full);
    game.StepSeconds(UiTop::kKeyFlightSeconds + 0.1f);
    EXPECT_EQ(game.FindByName("Flying"), nullptr);
    EXPECT_EQ(top->listImgKeys[0]->sprite, full);
    EXPECT_NE(top->listImgKeys[1]->sprite, full);
}

TEST_F(KeyTest, ALevelGivesItsKeyOnceHoweverItIsReplayed) {
    SlideOverTheKey();
    ASSERT_EQ(gm().Profile().GetKey(), 1);
    // A retry after a loss, and the level chosen again in the selector (a fresh record).
    gm().LoadLevel();
    ASSERT_TRUE(game.WaitForLobby());
    EXPECT_FALSE(KeyOnBoard());
    Reload(1);
    EXPECT_FALSE(gm().dataLevel.isKeyCollected);
    EXPECT_FALSE(KeyOnBoard());
    SlideOverTheKey();
    EXPECT_EQ(gm().Profile().GetKey(), 1);

    // The next level's key is still to be found.
    gm().CurrentLevelManager()->EndGame(LevelResult::Win);
    ASSERT_TRUE(game.StepUntil([&] { return gm().dataLevel.level == 2; }, 120));
    EXPECT_FALSE(gm().dataLevel.isKeyCollected);
    Reload(2);
    EXPECT_TRUE(KeyOnBoard());
    SlideOverTheKey();
    EXPECT_EQ(gm().Profile().GetKey(), 2);
}

} // namespace
