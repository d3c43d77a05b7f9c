// The chest of keys in the running game: opened on entering the lobby with three keys, coins in
// the ordinary chests, the prize after a video, done after the second, close taking the keys.
#include "support/GameHarness.h"

#include "game/core/GameManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/Profile.h"
#include "game/ui/PopupChestKey.h"
#include "game/ui/PopupDialogCanvas.h"
#include "game/ui/PopupRewardEndGame.h"
#include "game/ui/UiController.h"
#include "game/ui/UiMainLobby.h"

#include <gtest/gtest.h>

using drift::test::GameHarness;

namespace {

// Plays the chest popup through its own buttons and reads the outcome from the keys, gold, skins
// and reward chain. Set-up puts the chain at entry 1 with 2 wins and remembers that entry as the
// expected prize. A test then calls EnterLobbyWithKeys, because the popup opens as the lobby is
// entered, and goes on with OpenChest and WatchVideo: each opened chest costs a key, and a paid
// video brings three more.
class ChestTest : public ::testing::Test {
protected:
    GameHarness game;
    UiController* ui = nullptr;
    PopupChestKey* chest = nullptr;
    RewardEndGame prize;

    void SetUp() override {
        ASSERT_TRUE(game.WaitForLobby());
        ui = UiController::Main();
        chest = dynamic_cast<PopupChestKey*>(ui->PopupChestKey.get());
        ASSERT_NE(chest, nullptr);
        data().SetCurrentIndexRewardEndGame(1);
        data().SetProcessReceiveRewardEndGame(2);
        prize = data().dataRewardEndGame->Datas[1];
    }
    PlayerDataManager& data() { return *game.gameManager()->GetPlayerDataManager(); }
    Profile& profile() { return game.gameManager()->Profile(); }
    int Gold() { return profile().GetGold(); }
    // Enters the lobby again with this many keys.
    void EnterLobbyWithKeys(int keys) {
        // The keys have to be set before the load, since the popup decides by them on entering the
        // lobby.
        data().SetKey(keys);
        game.gameManager()->LoadLevel();
        ASSERT_TRUE(game.WaitForLobby());
    }
    // Opens the next closed chest; returns the coins it paid.
    int OpenChest() {
        // The result is the change in gold, so it is 0 both for a chest with a new prize and for a
        // click without a key. Callers tell these apart by IsOpenPrize or the message.
        for (auto& item : chest->listChest)
            if (!item->IsOpened()) {
                const int gold = Gold();
                item->btnChest->Click();
                return Gold() - gold;
            }
        ADD_FAILURE() << "no closed chest left";
        return 0;
    }
    void WatchVideo() {
        ASSERT_TRUE(chest->btnVideo->gameObject().activeSelf());
        ASSERT_TRUE(chest->btnVideo->Click());
        game.fakes().ads().PayOut();
        game.fakes().ads().PayOut(); // one video reported twice
        game.Step();
    }
};

TEST_F(ChestTest, AnOpeningFromTheKeysBroughtInToDone) {
    EnterLobbyWithKeys(2);
    EXPECT_FALSE(chest->IsShow()) << "two keys open nothing";
    EnterLobbyWithKeys(3);
    ASSERT_TRUE(chest->IsShow());
    EXPECT_EQ(chest->reward, prize);
    EXPECT_FALSE(chest->btnVideo->gameObject().activeSelf());
    EXPECT_FALSE(chest->btnDone->gameObject().activeSelf());

    for (int i = 0; i < 3; ++i) {
        const int coins = OpenChest();
        EXPECT_GE(coins, ItemChest::kCoinsMin);
        EXPECT_LT(coins, ItemChest::kCoinsEnd);
        EXPECT_EQ(chest->btnVideo->gameObject().activeSelf(), i == 2) << "video once keys run out";
    }
    EXPECT_EQ(profile().GetKey(), 0);
    // The click without a key pays nothing and brings up the message instead.
    EXPECT_EQ(OpenChest(), 0);
    ASSERT_NE(PopupDialogCanvas::Instance(), nullptr);
    EXPECT_EQ(PopupDialogCanvas::Instance()->text->text, "Not Enough Key");
    PopupDialogCanvas::Instance()->Hide();

    WatchVideo();
    EXPECT_EQ(profile().GetKey(), 3) << "three keys for one video";
    EXPECT_FALSE(chest->btnVideo->gameObject().activeSelf());
    EXPECT_FALSE(data().GetUnlockSkin(prize.Type, prize.Id));
    EXPECT_EQ(OpenChest(), 0) << "the first chest after a video holds the prize";
    EXPECT_TRUE(chest->IsOpenPrize);
    EXPECT_TRUE(data().GetUnlockSkin(prize.Type, prize.Id));
    EXPECT_EQ(data().GetIdEquipSkin(prize.Type), prize.Id);
    // The chain goes from 1 to 2 when the chest opens, before the popup is claimed, and the win
    // count is kept rather than reset.
    EXPECT_EQ(data().GetCurrentIndexRewardEndGame(), 2) << "the chain moves on";
    EXPECT_EQ(data().GetProcessReceiveRewardEndGame(), 2) << "its wins stay";
    auto* popup = dynamic_cast<PopupRewardEndGame*>(ui->PopupRewardEndGame.get());
    ASSERT_TRUE(popup && popup->IsShow()) << "the prize is shown by the reward popup";
    EXPECT_EQ(popup->_reward, prize);
    // For other rewards the claim moves the chain. This one was counted by the chest already, so
    // the index must stay at 2 and not reach 3.
    popup->btnClaim->Click();
    EXPECT_EQ(data().GetCurrentIndexRewardEndGame(), 2) << "and moves only once";

    // The prize used one of the video's three keys, so two are left to spend.
    for (int i = 0; i < 2; ++i)
        EXPECT_GE(OpenChest(), ItemChest::kCoinsMin) << "coins again after the prize";
    WatchVideo();
    EXPECT_FALSE(chest->btnDone->gameObject().activeSelf());
    // These three bring the chests opened to nine: three with the first keys and three after each
    // video.
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(OpenChest(), ItemChest::kCoinsMin) << "no second prize in one opening";
    EXPECT_TRUE(chest->btnDone->gameObject().activeSelf()) << "done after the second video";
    EXPECT_FALSE(chest->btnVideo->gameObject().activeSelf());
    ASSERT_TRUE(chest->btnDone->Click());
    EXPECT_FALSE(chest->IsShow());
    EXPECT_TRUE(ui->UiMainLobby->IsShow());
}

TEST_F(ChestTest, AnOwnedPrizePaysItsCoins) {
    // Owned beforehand, so the chest that would hold the item has to pay its replacement coins
    // instead.
    data().SetUnlockSkin(prize.Type, prize.Id);
    EnterLobbyWithKeys(3);
    // The video is offered only when no key is left, so all three are spent first.
    for (int i = 0; i < 3; ++i)
        OpenChest();
    WatchVideo();
    EXPECT_EQ(OpenChest(), prize.NumberCoinReplace);
}

TEST_F(ChestTest, CloseThrowsTheKeysLeftAway) {
    EnterLobbyWithKeys(3);
    OpenChest();
    // One key of three was spent on a chest. The two left show that the drop to 0 comes from
    // closing.
    ASSERT_EQ(profile().GetKey(), 2);
    ASSERT_TRUE(chest->btnClose->Click());
    EXPECT_EQ(profile().GetKey(), 0);
    EXPECT_FALSE(chest->IsShow());
    EXPECT_TRUE(ui->UiMainLobby->IsShow());
}

} // namespace
