// The lose screen in the running game: retry, the ten-second skip through a rewarded video,
// and the interstitial every sixth failure (losses and resets together).
#include "game/ui/InLevelFixture.h"

#include <gtest/gtest.h>

using namespace drift;
using drift::test::InLevelTest;

namespace {

// Loses a level in the running game and follows the two ways out of the lose screen: a retry that
// loads the same level, and a skip that loads the next one after a video pays out. Tests let game
// time pass to move the ten-second offer along, and use the fake adverts to decide when a payout
// arrives. Failures are counted across levels, so the interstitial tests repeat the loss and retry
// many times in one game.
class UiLoseTest : public InLevelTest {
protected:
    // Asks the hierarchy, so a hidden lose screen counts as no offer.
    bool SkipOffered() { return lose().btnSkipLevel->gameObject().activeInHierarchy(); }
};

TEST_F(UiLoseTest, ALossOffersTheSkipForTenSecondsThenOnlyTheRetry) {
    PlayLevel(2);
    Lose();
    EXPECT_FALSE(ui().UIIngame->IsShow());
    EXPECT_TRUE(SkipOffered());
    EXPECT_LT(lose().imgSkipLevelBg->fillAmount, 0.01f);
    game.StepSeconds(4.5f);
    // 4.5 of the ten seconds fill 0.45 of the ring, and the 5.5 seconds left are shown as 6.
    EXPECT_NEAR(lose().imgSkipLevelBg->fillAmount, 0.45f, 0.02f);
    EXPECT_EQ(lose().txtCountdown->text, "6");
    // 10.1 seconds in all, just past the end of the offer.
    game.StepSeconds(5.6f);
    EXPECT_FALSE(SkipOffered());
    // The tap that comes as the ring fills asks for nothing.
    lose().OnClickBtnSkipLevel();
    EXPECT_TRUE(FullScreenShows().empty());

    lose().btnRetry->Click();
    EXPECT_FALSE(lose().IsShow());
    ASSERT_TRUE(game.WaitForLobby());
    EXPECT_EQ(gm().CurrentLevel(), 2);
    EXPECT_EQ(gm().loseRetryInterCounter, 1);
}

TEST_F(UiLoseTest, ASkipVideoWithinTheOfferGoesToTheNextLevel) {
    PlayLevel(2);
    Lose();
    game.StepSeconds(9.5f);
    // Remembered because the test does not set the amount.
    const int coins = gold();
    lose().btnSkipLevel->Click();
    EXPECT_EQ(FullScreenShows(), std::vector<std::string>{"video video_reward_revive"});
    network().PayOut();
    game.Step(2);
    EXPECT_FALSE(lose().IsShow());
    ASSERT_TRUE(game.WaitForLobby());
    EXPECT_EQ(gm().CurrentLevel(), 3);
    EXPECT_EQ(gold(), coins) << "a skip pays no coins";
}

TEST_F(UiLoseTest, NoVideoSaysSoAndTheOfferRunsOn) {
    PlayLevel(2);
    Lose();
    network().SetReady(platform::AdFormat::Rewarded, false);
    network().SetReady(platform::AdFormat::Interstitial, false);
    lose().btnSkipLevel->Click();
    EXPECT_TRUE(MessageShown("No Video!"));
    game.fakes().network().reachable = false;
    lose().btnSkipLevel->Click();
    EXPECT_TRUE(MessageShown("No Internet!"));
    EXPECT_TRUE(lose().IsShow());
    EXPECT_TRUE(SkipOffered());
    // One more second adds about a tenth of the ring, so the refused requests did not stop it.
    game.StepSeconds(1);
    EXPECT_GT(lose().imgSkipLevelBg->fillAmount, 0.05f);
}

TEST_F(UiLoseTest, APayoutAfterTheRetrySkipsNothing) {
    PlayLevel(2);
    Lose();
    lose().btnSkipLevel->Click();
    lose().btnRetry->Click(); // as if the video had been closed and retry tapped first
    ASSERT_TRUE(game.WaitForLobby());
    network().PayOut();
    game.Step(3);
    EXPECT_EQ(gm().CurrentLevel(), 2);
    EXPECT_FALSE(gm().IsLevelLoading);
}

TEST_F(UiLoseTest, OpeningAgainRestartsTheOfferFromAnEmptyRing) {
    PlayLevel(2);
    Lose();
    game.StepSeconds(6);
    lose().Show(false);
    lose().Show(true);
    EXPECT_FLOAT_EQ(lose().imgSkipLevelBg->fillAmount, 0);
    // Twelve seconds after the first opening but only six after the second.
    game.StepSeconds(6);
    EXPECT_TRUE(SkipOffered()) << "the first opening's ring does not end the second's offer";
    game.StepSeconds(4.1f);
    EXPECT_FALSE(SkipOffered());
}

TEST_F(UiLoseTest, EverySixthFailureAsksForTheInterstitialOnRetry) {
    game.fakes().remoteConfig().SetActive("config_show_ads_inter", "true");
    auto interstitials = [&] {
        int n = 0;
        // Counts over the whole test and not per failure, so the expected numbers below add up.
        for (const std::string& shown : FullScreenShows())
            n += shown == "interstitial end_game_lose";
        return n;
    };
    const struct {
        bool reset; // a reset in the level instead of a loss and retry
        int interstitialsAfter;
    } failures[] = {{false, 0}, {false, 0}, {false, 0}, {false, 0},
                    {false, 0}, {true, 1}, // the reset is the sixth failure and asks itself
                    {false, 1}, {false, 1}, {false, 1}, {false, 1},
                    {false, 1}, {false, 2}};
    int number = 0;
    for (const auto& f : failures) {
        SCOPED_TRACE(++number);
        PlayLevel(4);
        if (f.reset) {
            ui().UIIngame->btnResetLevel->Click();
        } else {
            Lose();
            lose().btnRetry->Click();
        }
        // Read before the advert is closed, right after the tap that should ask for it.
        EXPECT_EQ(interstitials(), f.interstitialsAfter);
        network().Close();
        ASSERT_TRUE(game.WaitForLobby());
    }
}

TEST_F(UiLoseTest, NoInterstitialUpToLevelThree) {
    // The flag is on, so the level alone keeps the interstitial away.
    game.fakes().remoteConfig().SetActive("config_show_ads_inter", "true");
    for (int failure = 0; failure < 7; ++failure) {
        PlayLevel(3);
        Lose();
        lose().btnRetry->Click();
        ASSERT_TRUE(game.WaitForLobby());
    }
    EXPECT_TRUE(FullScreenShows().empty());
    // Seven failures: the sixth set the count to 0 and the seventh made it 1.
    EXPECT_EQ(gm().loseRetryInterCounter, 1) << "the sixth retry still starts the count again";
}

} // namespace
