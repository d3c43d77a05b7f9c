// The free skin trial in the running game: offered by the level after every fifth win, worn for
// that level, kept after a won level only through a video watched to the end, and never kept
// by a game that stopped before the trial was decided.
#include "support/GameHarness.h"

#include "engine/core/Engine.h"
#include "engine/gfx/SkeletonSkin.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/player/Player.h"
#include "game/ui/PopupDialogCanvas.h"
#include "game/ui/UISkinFreeTry.h"
#include "game/ui/UiController.h"
#include "game/ui/UiLose.h"
#include "game/ui/UiWin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using drift::test::GameHarness;

namespace {

// The trial is played through the whole game: five collected wins bring the offer, taps on its
// buttons accept or refuse it, and a later win or a restart settles it. The fixture's helpers
// build on each other, from WinFiveTimes through Offered to Accepted, so a test starts at the
// stage it needs. Three things are compared along the way: the looks owned, the look equipped in
// the player data, and the skin on the level's character. They can differ, since an offered look
// is worn before it is owned.
constexpr int kOwnedLook = 4; // worn before the offer

class FreeSkinTrialTest : public ::testing::Test {
protected:
    GameHarness game{drift::test::SmallLevels(3)};
    void SetUp() override {
        ASSERT_TRUE(game.WaitForLobby());
        // Gives the trial a known look to return to, which the tests compare with after a refusal,
        // a give-back or a restart.
        data().SetUnlockSkin(TypeEquipment::HAT, kOwnedLook); // owned and worn
    }
    // The accessors look everything up again on each call, because level loads and Restart replace
    // the objects behind them. Don't keep their results across either.
    GameManager& gm() { return *game.gameManager(); }
    PlayerDataManager& data() { return *gm().GetPlayerDataManager(); }
    UISkinFreeTry& trial() { return *UiController::Main()->UISkinFreeTry; }
    // The cast reaches the win screen's own buttons, which the tests read directly.
    UiWin& win() { return *dynamic_cast<UiWin*>(UiController::Main()->UiWin.get()); }
    std::string CharacterSkin() { return gm().CurrentLevelManager()->player->skeleton->skinName(); }
    // A failed ASSERT in this or another void helper leaves only the helper; the calling test
    // carries on with its next line.
    void Finish(LevelResult result) { ASSERT_TRUE(game.Finish(result)); }
    // Five wins; the next level scene makes the offer.
    void WinFiveTimes() {
        // Each win has to be collected before the next level can be finished. With three levels in
        // the build, five wins replay at least one of them.
        for (int i = 0; i < 5; ++i) {
            Finish(LevelResult::Win);
            ASSERT_TRUE(game.CollectWin());
        }
    }
    void Offered() {
        WinFiveTimes();
        ASSERT_TRUE(trial().IsShow());
        ASSERT_TRUE(trial().freeTryUI->activeSelf());
    }
    // Accepting only marks the trial as taken. The look is not yet owned, which is what the
    // give-back and restart tests rely on.
    void Accepted() {
        Offered();
        ASSERT_TRUE(game.TapObject(trial().btnNice->gameObject()));
        ASSERT_TRUE(trial().isAcceptedTheReward);
    }
};

TEST_F(FreeSkinTrialTest, TheLevelAfterTheFifthWinOffersALookNotOwnedWornAtOnce) {
    // Copied before the offer, so the comparison is with what was owned at that time.
    const std::vector<int> ownedBefore = data().GetAllUnlockSkin();
    Offered();
    const int offered = trial().skinIdIfRandom;
    EXPECT_EQ(std::count(ownedBefore.begin(), ownedBefore.end(), offered), 0);
    // The look to restore is remembered here, since the equipped id already holds the offered one.
    EXPECT_EQ(trial().skinIdBefore, kOwnedLook);
    EXPECT_EQ(gm().freeSkinChangeCounter, 0);
    EXPECT_EQ(data().GetIdEquipSkin(TypeEquipment::HAT), offered);
    EXPECT_EQ(CharacterSkin(), PlayerSkinName(offered)) << "the level's character wears it";
    // Despite "Before" in its name, this image shows the offered look, not the one worn earlier.
    EXPECT_EQ(trial().imgHolderForFreeTryBefore->sprite, data().dataTexture->GetIconHat(offered));
}

TEST_F(FreeSkinTrialTest, RefusingLeavesWhatWasWornAndOwned) {
    const std::vector<int> ownedBefore = data().GetAllUnlockSkin();
    Offered();
    ASSERT_TRUE(game.TapObject(trial().btnNope->gameObject()));
    EXPECT_FALSE(trial().IsShow());
    EXPECT_FALSE(trial().isAcceptedTheReward);
    EXPECT_EQ(data().GetAllUnlockSkin(), ownedBefore);
    EXPECT_EQ(data().GetIdEquipSkin(TypeEquipment::HAT), kOwnedLook);
    // The character changes back in the level already on screen, without a reload.
    EXPECT_EQ(CharacterSkin(), PlayerSkinName(kOwnedLook));
    Finish(LevelResult::Win);
    // The offer had put the counter back to 0, so this win makes it 1.
    EXPECT_EQ(gm().freeSkinChangeCounter, 1) << "wins count again toward the next offer";
}

TEST_F(FreeSkinTrialTest, AnAcceptedTrialLastsUntilAWinAndIsKeptOnlyThroughAWatchedVideo) {
    Accepted();
    // Kept as a plain number, so it can still be compared after the reload and the restart below.
    const int offered = trial().skinIdIfRandom;
    Finish(LevelResult::Lose);
    ASSERT_TRUE(UiController::Main()->UiLose->IsShow());
    ASSERT_TRUE(UiController::Main()->UiLose->btnRetry->Click());
    ASSERT_TRUE(game.WaitForLobby());
    EXPECT_TRUE(trial().isAcceptedTheReward) << "a lost attempt keeps the trial";
    EXPECT_EQ(CharacterSkin(), PlayerSkinName(offered));

    Finish(LevelResult::Win);
    EXPECT_EQ(gm().freeSkinChangeCounter, 0) << "a win with a trial does not count";
    ASSERT_TRUE(trial().watchToGetUI->activeInHierarchy()) << "the keep-it panel decides";
    EXPECT_FALSE(win().IsShow()) << "in the win screen's place";

    // Both full-screen formats are switched off, so no advert can answer the tap and the message
    // must appear.
    auto& network = game.fakes().ads();
    network.SetReady(drift::platform::AdFormat::Rewarded, false);
    network.SetReady(drift::platform::AdFormat::Interstitial, false);
    ASSERT_TRUE(game.TapObject(trial().btnAcceptReward->gameObject()));
    EXPECT_EQ(PopupDialogCanvas::Instance()->text->text, "No Video!");
    PopupDialogCanvas::Instance()->Hide();
    EXPECT_TRUE(trial().watchToGetUI->activeInHierarchy()) << "the panel stays";

    // Only the rewarded format comes back; the interstitial stays off for the rest of the test.
    network.SetReady(drift::platform::AdFormat::Rewarded, true);
    ASSERT_TRUE(game.TapObject(trial().btnAcceptReward->gameObject()));
    network.Close(); // closed before the end: no reward
    game.Step(3);
    // Closing early leaves the trial undecided, so the same button can be tapped for another
    // video.
    EXPECT_TRUE(trial().isAcceptedTheReward);
    ASSERT_TRUE(game.TapObject(trial().btnAcceptReward->gameObject()));
    network.PayOut();
    game.Step(3);
    EXPECT_FALSE(trial().isAcceptedTheReward);
    EXPECT_FALSE(trial().IsShow());
    // Only now is the look owned as well as worn; the watched video settles the trial.
    EXPECT_TRUE(data().GetUnlockSkin(TypeEquipment::HAT, offered));
    EXPECT_EQ(data().GetIdEquipSkin(TypeEquipment::HAT), offered);
    ASSERT_TRUE(game.CollectWin()) << "the win screen is back";

    // Reading the look after a restart shows that the unlock was saved and not just held in
    // memory.
    game.Restart();
    ASSERT_TRUE(game.WaitForLobby());
    EXPECT_TRUE(
        game.gameManager()->GetPlayerDataManager()->GetUnlockSkin(TypeEquipment::HAT, offered))
        << "kept for good";
}

TEST_F(FreeSkinTrialTest, GivingTheLookBackAfterTheWinRestoresTheOldOne) {
    Accepted();
    const int offered = trial().skinIdIfRandom;
    Finish(LevelResult::Win);
    ASSERT_TRUE(game.TapObject(trial().btnDontWantToAcceptReward->gameObject()));
    EXPECT_FALSE(trial().IsShow());
    EXPECT_FALSE(data().GetUnlockSkin(TypeEquipment::HAT, offered));
    EXPECT_EQ(data().GetIdEquipSkin(TypeEquipment::HAT), kOwnedLook);
    ASSERT_TRUE(win().IsShow()) << "the win screen is back with both ways out";
    // The panel had taken the win screen's place, so the return must leave both collecting and the
    // multiplied reward available.
    EXPECT_TRUE(win().btnCollectGold->interactable);
    EXPECT_TRUE(win().btnX3Coin->gameObject().activeSelf());
    ASSERT_TRUE(game.CollectWin());
    // Checked after collecting, so this is the character of the level that follows the win.
    EXPECT_EQ(CharacterSkin(), PlayerSkinName(kOwnedLook));
}

TEST_F(FreeSkinTrialTest, AGameStoppedBeforeTheTrialIsDecidedGivesTheLookBack) {
    Accepted();
    const int offered = trial().skinIdIfRandom;
    game.Restart();
    ASSERT_TRUE(game.WaitForLobby());
    // Taken only after the restart, because the earlier manager belongs to the stopped game.
    PlayerDataManager& restarted = *game.gameManager()->GetPlayerDataManager();
    EXPECT_FALSE(restarted.GetUnlockSkin(TypeEquipment::HAT, offered));
    EXPECT_EQ(restarted.GetIdEquipSkin(TypeEquipment::HAT), kOwnedLook);
    EXPECT_EQ(CharacterSkin(), PlayerSkinName(kOwnedLook));
}

TEST_F(FreeSkinTrialTest, WithEveryLookOwnedNothingIsOfferedAndTheCountStartsAgain) {
    // Each call also equips the look, so the last id ends up worn and no unowned one is left to
    // offer.
    for (int id = 0; id < PlayerDataManager::kCharacterLookCount; ++id)
        data().SetUnlockSkin(TypeEquipment::HAT, id);
    WinFiveTimes();
    EXPECT_FALSE(trial().IsShow());
    // Without the reset the counter would stand at 5 after these wins.
    EXPECT_EQ(gm().freeSkinChangeCounter, 0);
}

} // namespace
