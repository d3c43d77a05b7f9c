// The reward popup in the running game: a prize taken by a video (paid once, to the opening that
// asked) or let go, and a prize already given, with its claim button.
#include "support/GameHarness.h"

#include "engine/core/Settings.h"
#include "game/core/GameManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/Profile.h"
#include "game/ui/PopupRewardEndGame.h"
#include "game/ui/UiController.h"

#include <gtest/gtest.h>

using drift::test::GameHarness;

namespace {

// Opens the reward popup through UiController, clicks its buttons and checks what was given and
// where the reward chain stands. Set-up starts the chain at entry 2, and the looping tests put it
// back there for each round. An END_GAME reward offers a video or a close, a LUCKY_WHEEL one a
// claim button, and OpenPopupRewardGiven shows a prize that is already counted. Adverts and remote
// settings are fakes, so a test decides when a video pays and what the remote value is.
const RewardEndGame kPet{TypeEquipment::PET, 4, 3, 250};
const RewardEndGame kSkill{TypeEquipment::SKILL, 2, 4, 120};

class RewardPopupTest : public ::testing::Test {
protected:
    GameHarness game;
    UiController* ui = nullptr;
    PopupRewardEndGame* popup = nullptr;

    void SetUp() override {
        ASSERT_TRUE(game.WaitForLobby());
        ASSERT_TRUE(game.WaitForServices()); // remote values count once the services started
        ui = UiController::Main();
        popup = dynamic_cast<PopupRewardEndGame*>(ui->PopupRewardEndGame.get());
        ASSERT_NE(popup, nullptr);
        data().SetCurrentIndexRewardEndGame(2);
    }
    PlayerDataManager& data() { return *game.gameManager()->GetPlayerDataManager(); }
    // Read from the settings and not from Profile, so a payment counts only once it has been
    // written there.
    int Gold() { return game.settings().GetInt("GOLD", 0); }
    // Also false when a parent is inactive, so a button counts only while the screen around it is
    // up.
    bool Shown(const drift::Ref<drift::Button>& button) {
        return button->gameObject().activeInHierarchy();
    }
};

TEST_F(RewardPopupTest, ItsVideoGivesThePrizeOrItsCoinsOnceAndMovesTheChainOn) {
    for (bool owned : {false, true}) {
        SCOPED_TRACE(owned ? "owned" : "new");
        if (owned) data().SetUnlockSkin(kPet.Type, kPet.Id);
        // Both rounds share one game, so the worn pet and the chain are set back to 1 and 2 before
        // the second.
        data().SetIdEquipSkin(kPet.Type, 1);
        data().SetCurrentIndexRewardEndGame(2);
        const int gold = Gold();
        ui->OpenPopupReward(kPet, TypeDialogReward::END_GAME);
        EXPECT_TRUE(Shown(popup->btnVideo));
        EXPECT_TRUE(Shown(popup->btnClose));
        EXPECT_FALSE(Shown(popup->btnClaim));
        EXPECT_FALSE(popup->objParentRewards->activeSelf()) << "revealed by the entrance";
        game.StepSeconds(0.35f);
        EXPECT_TRUE(popup->objParentRewards->activeSelf());
        // An owned prize is shown as the coins that replace it, with their number beside the icon.
        EXPECT_EQ(popup->imgIcon->sprite,
                  owned ? data().dataTexture->IconCoin : data().dataTexture->GetIconPet(kPet.Id));
        EXPECT_EQ(popup->txtCoinReplace->gameObject().activeSelf(), owned);

        ASSERT_TRUE(popup->btnVideo->Click());
        game.fakes().ads().PayOut();
        game.fakes().ads().PayOut(); // reported twice
        game.Step();
        EXPECT_FALSE(popup->IsShow());
        // The new pet pays 0 coins and is worn as number 4. The owned one pays 250, not 500
        // despite the second report, and pet 1 stays on.
        EXPECT_EQ(Gold() - gold, owned ? kPet.NumberCoinReplace : 0) << "paid once";
        EXPECT_TRUE(data().GetUnlockSkin(kPet.Type, kPet.Id));
        EXPECT_EQ(data().GetIdEquipSkin(kPet.Type), owned ? 1 : kPet.Id) << "a new item is worn";
        EXPECT_EQ(data().GetCurrentIndexRewardEndGame(), 3);
        EXPECT_EQ(data().GetProcessReceiveRewardEndGame(), 0);
    }
}

TEST_F(RewardPopupTest, AVideoThatPaysAfterThePopupWasClosedAndOpenedAgainGivesNothing) {
    ui->OpenPopupReward(kPet, TypeDialogReward::END_GAME);
    // The order is what counts: the first opening asks for the video, is closed, and a second one
    // is up when the video pays. The payout belongs to the closed opening, so neither prize may be
    // given.
    popup->btnVideo->Click();
    popup->btnClose->Click();
    ui->OpenPopupReward(kSkill, TypeDialogReward::END_GAME);
    game.fakes().ads().PayOut();
    game.Step();
    EXPECT_FALSE(data().GetUnlockSkin(kPet.Type, kPet.Id));
    EXPECT_FALSE(data().GetUnlockSkin(kSkill.Type, kSkill.Id));
    EXPECT_TRUE(popup->IsShow()) << "the second opening waits for its own choice";
    EXPECT_EQ(popup->_reward, kSkill);
}

TEST_F(RewardPopupTest, ClaimAndCloseMoveTheChainOnUnlessTheRemoteSettingOrAChestSaysNo) {
    // The chain starts at 2, so 3 means that it moved on and 2 that it stayed. Closing moves it
    // only if the remote value is true, and a prize already given holds it even then.
    const struct {
        const char* what;
        TypeDialogReward type;
        bool given; // a chest's prize, counted in the chain already
        const char* loseIt;
        int indexAfter;
    } cases[] = {
        {"close", TypeDialogReward::END_GAME, false, "true", 3},
        {"close, kept", TypeDialogReward::END_GAME, false, "false", 2},
        {"claim", TypeDialogReward::LUCKY_WHEEL, false, "true", 3},
        {"claim a chest's prize", TypeDialogReward::LUCKY_WHEEL, true, "true", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the popup is opened, and again for each case, so no value is left from the
        // case before.
        game.fakes().remoteConfig().SetActive(PopupRewardEndGame::kLoseItKey, c.loseIt);
        data().SetCurrentIndexRewardEndGame(2);
        data().SetProcessReceiveRewardEndGame(1);
        if (c.given)
            ui->OpenPopupRewardGiven(kSkill);
        else
            ui->OpenPopupReward(kSkill, c.type);
        const bool endGame = c.type == TypeDialogReward::END_GAME;
        EXPECT_EQ(Shown(popup->btnClaim), !endGame);
        EXPECT_EQ(Shown(popup->btnVideo), endGame);
        // The popup is still open with kSkill, so this request must not replace the prize on show.
        ui->OpenPopupReward(kPet, TypeDialogReward::END_GAME);
        EXPECT_EQ(popup->_reward, kSkill) << "a second request while open is ignored";
        ASSERT_TRUE((endGame ? popup->btnClose : popup->btnClaim)->Click());
        EXPECT_FALSE(popup->IsShow());
        EXPECT_EQ(data().GetCurrentIndexRewardEndGame(), c.indexAfter);
        // Moving to the next entry clears the win count from 1 to 0; staying keeps the 1.
        EXPECT_EQ(data().GetProcessReceiveRewardEndGame(), c.indexAfter == 3 ? 0 : 1);
        EXPECT_FALSE(data().GetUnlockSkin(kSkill.Type, kSkill.Id)) << "the popup gave nothing";
    }
}

} // namespace
