// The one-time rating request in the running game: offered after a win from display level 5 on
// and never again, its stars, the in-app review for five stars, thanks for fewer.
#include "support/GameHarness.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/ui/PopupDialogCanvas.h"
#include "game/ui/PopupRateGame.h"
#include "game/ui/WaitingCanvas.h"

#include <gtest/gtest.h>

#include <string>

using drift::test::GameHarness;

namespace {

class RatingTest : public ::testing::Test {
protected:
    GameHarness game{drift::test::SmallLevels(8)};
    void SetUp() override { ASSERT_TRUE(game.WaitForLobby()); }
    GameManager& gm() { return *game.gameManager(); }
    int ShowRate() { return game.settings().GetInt(PopupRateGame::kShowRateKey, 0); }
    bool RatingShown() {
        auto* popup = game.Find<PopupRateGame>();
        return popup && popup->isShow() && popup->gameObject().activeSelf();
    }
    void WinLevel(int level) {
        gm().LoadLevelWithIndex(level);
        ASSERT_TRUE(game.WaitForLobby());
        ASSERT_TRUE(game.Finish(LevelResult::Win));
    }
    PopupRateGame& Offered() {
        PopupRateGame::Instance()->Show();
        return *PopupRateGame::Instance();
    }
};

TEST_F(RatingTest, OfferedOnceOnTheFirstWinFromDisplayLevelFive) {
    WinLevel(4);
    game.StepSeconds(1);
    EXPECT_FALSE(RatingShown());
    EXPECT_EQ(ShowRate(), 0);

    WinLevel(5);
    EXPECT_EQ(ShowRate(), 1) << "stored as soon as it is offered";
    EXPECT_FALSE(RatingShown());
    game.StepSeconds(0.55f);
    EXPECT_TRUE(RatingShown()) << "half a second after the win";
    PopupRateGame::Instance()->HideNoThanks();

    WinLevel(6);
    game.StepSeconds(1);
    EXPECT_FALSE(RatingShown()) << "never again";
}

TEST_F(RatingTest, FiveStarsRunTheInAppReviewUnderTheWaitingOverlay) {
    PopupRateGame& popup = Offered();
    game.Step();
    EXPECT_FALSE(popup.btnConfirm->interactable) << "no star yet";
    popup.btnConfirm->interactable = true;
    popup.Hide();
    EXPECT_TRUE(popup.isShow()) << "confirming without a star does nothing";

    ASSERT_TRUE(game.TapObject(popup.listBtnStar[2]->gameObject()));
    ASSERT_TRUE(game.TapObject(popup.listBtnStar[4]->gameObject()));
    EXPECT_EQ(popup.star, 5);
    for (const auto& image : popup.listImgStar)
        EXPECT_EQ(image->sprite, popup.listSprStar[1]) << "five full stars";
    ASSERT_TRUE(popup.btnConfirm->interactable);
    ASSERT_TRUE(game.TapObject(popup.btnConfirm->gameObject()));
    EXPECT_EQ(game.fakes().store().requests, 1);
    EXPECT_TRUE(WaitingCanvas::Instance()->isShow());
    EXPECT_TRUE(popup.isShow()) << "under the overlay while the flow runs";
    game.PressKey(drift::Key::Back);
    EXPECT_TRUE(popup.isShow()) << "Escape does not cut the flow short";
    game.Step(3);
    EXPECT_EQ(game.fakes().store().launches, 1);
    EXPECT_FALSE(WaitingCanvas::Instance()->isShow());
    EXPECT_FALSE(popup.isShow());
}

TEST_F(RatingTest, FewerStarsThankThePlayerAndAFailedReviewClosesQuietly) {
    PopupRateGame& popup = Offered();
    popup.ChooseStar(3);
    EXPECT_EQ(popup.listImgStar[2]->sprite, popup.listSprStar[1]);
    EXPECT_EQ(popup.listImgStar[3]->sprite, popup.listSprStar[0]);
    popup.Hide();
    EXPECT_FALSE(popup.isShow());
    EXPECT_EQ(game.fakes().store().requests, 0);
    EXPECT_EQ(PopupDialogCanvas::Instance()->text->text, PopupRateGame::kThanks);

    game.fakes().store().requestAnswer = {.ok = false, .error = "PlayStoreNotFound"};
    Offered().ChooseStar(5);
    drift::Log::ClearRecent();
    popup.Hide();
    game.Step(3);
    EXPECT_EQ(game.fakes().store().launches, 0);
    EXPECT_TRUE(drift::Log::Contains(drift::LogLevel::Error, "PlayStoreNotFound"));
    EXPECT_FALSE(WaitingCanvas::Instance()->isShow());
    EXPECT_FALSE(popup.isShow());
}

TEST_F(RatingTest, NoThanksAndEscapeClose) {
    ASSERT_TRUE(game.TapObject(Offered().btnNothanks->gameObject()));
    EXPECT_FALSE(RatingShown());
    Offered();
    game.PressKey(drift::Key::Back);
    EXPECT_FALSE(RatingShown());
}

} // namespace
