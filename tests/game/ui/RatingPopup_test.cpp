// The one-time rating request in the running game (the win screen's tests offer it): its stars,
// the in-app review for five stars, thanks for fewer, and how it closes.
#include "support/GameHarness.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ui/PopupDialogCanvas.h"
#include "game/ui/PopupRateGame.h"
#include "game/ui/UiController.h"
#include "game/ui/WaitingCanvas.h"

#include <gtest/gtest.h>

using drift::test::GameHarness;

namespace {

// Offers the rating popup through UiController and plays the ways out of it: confirming with five
// stars, fewer or none, refusing, and the Back key. Hide acts as the confirmation, so what it does
// depends on the star chosen before. The fake store counts requests and launches separately, which
// shows how far a review got.
class RatingTest : public ::testing::Test {
protected:
    GameHarness game;
    void SetUp() override { ASSERT_TRUE(game.WaitForLobby()); }
    PopupRateGame& popup() {
        return *dynamic_cast<PopupRateGame*>(UiController::Main()->PopupRateGame.get());
    }
    bool RatingShown() { return popup().IsShow() && popup().gameObject().activeSelf(); }
    // Opens the popup on each call, so a test can offer it again after it has closed.
    PopupRateGame& Offered() {
        UiController::Main()->OpenPopupRateGame();
        return popup();
    }
};

TEST_F(RatingTest, FiveStarsRunTheInAppReviewUnderTheWaitingOverlay) {
    PopupRateGame& rate = Offered();
    game.Step();
    EXPECT_FALSE(rate.btnConfirm->interactable) << "no star yet";
    // Switched on by hand to show that Hide itself refuses without a star and does not rely on the
    // button being off.
    rate.btnConfirm->interactable = true;
    rate.Hide();
    EXPECT_TRUE(rate.IsShow()) << "confirming without a star does nothing";

    // The later tap wins: index 2 gives three stars, then index 4 gives five.
    ASSERT_TRUE(game.TapObject(rate.listBtnStar[2]->gameObject()));
    ASSERT_TRUE(game.TapObject(rate.listBtnStar[4]->gameObject()));
    EXPECT_EQ(rate.star, 5);
    for (const auto& image : rate.listImgStar)
        EXPECT_EQ(image->sprite, rate.listSprStar[1]) << "five full stars";
    ASSERT_TRUE(rate.btnConfirm->interactable);
    ASSERT_TRUE(game.TapObject(rate.btnConfirm->gameObject()));
    // The request is made at the tap and the launch follows within the next three frames, so Back
    // is pressed between the two.
    EXPECT_EQ(game.fakes().store().requests, 1);
    EXPECT_TRUE(WaitingCanvas::Instance()->isShow());
    EXPECT_TRUE(rate.IsShow()) << "under the overlay while the flow runs";
    game.PressKey(drift::Key::Back);
    EXPECT_TRUE(rate.IsShow()) << "Escape does not cut the flow short";
    game.Step(3);
    EXPECT_EQ(game.fakes().store().launches, 1);
    EXPECT_FALSE(WaitingCanvas::Instance()->isShow());
    EXPECT_FALSE(rate.IsShow());
}

TEST_F(RatingTest, FewerStarsThankThePlayerAndAFailedReviewClosesQuietly) {
    PopupRateGame& rate = Offered();
    rate.ChooseStar(3);
    // With three stars index 2 is the last full one and index 3 the first empty one.
    EXPECT_EQ(rate.listImgStar[2]->sprite, rate.listSprStar[1]);
    EXPECT_EQ(rate.listImgStar[3]->sprite, rate.listSprStar[0]);
    rate.Hide();
    EXPECT_FALSE(rate.IsShow());
    EXPECT_EQ(game.fakes().store().requests, 0);
    EXPECT_EQ(PopupDialogCanvas::Instance()->text->text, PopupRateGame::kThanks);

    // The request itself fails, so no launch may follow, yet the overlay and the popup must still
    // close.
    game.fakes().store().requestAnswer = {.ok = false, .error = "PlayStoreNotFound"};
    Offered().ChooseStar(5);
    // Clears earlier entries, so that the error found below comes from this review.
    drift::Log::ClearRecent();
    rate.Hide();
    game.Step(3);
    EXPECT_EQ(game.fakes().store().launches, 0);
    EXPECT_TRUE(drift::Log::Contains(drift::LogLevel::Error, "PlayStoreNotFound"));
    EXPECT_FALSE(WaitingCanvas::Instance()->isShow());
    EXPECT_FALSE(rate.IsShow());
}

TEST_F(RatingTest, NoThanksAndEscapeClose) {
    ASSERT_TRUE(game.TapObject(Offered().btnNothanks->gameObject()));
    EXPECT_FALSE(RatingShown());
    Offered();
    game.PressKey(drift::Key::Back);
    EXPECT_FALSE(RatingShown());
}

} // namespace
