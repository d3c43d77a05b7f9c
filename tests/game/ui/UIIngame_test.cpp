// The in-game bar in the running game: the boards and their prices, hints and skips bought with
// coins or videos (charged once delivered), the hint followed to a win, resets and the failure
// interstitial, the attention animation, and the free hint and skip of level 9.
#include "game/ui/InLevelFixture.h"

#include "engine/core/Log.h"
#include "game/core/GameEvents.h"
#include "game/ui/UiTop.h"

#include <gtest/gtest.h>

using namespace drift;
using drift::test::InLevelTest;
using MD = MovingDirection;

namespace {

// Follows a hint or a skip from the board to its delivery: a pay button is clicked, the level or
// the next one loads, and only in the new lobby are the coins taken and the purchase announced.
// The fixture records those announcements, so a test can compare three things that must agree: the
// coins, the level loaded and the events received. Adverts are fakes that the test makes ready,
// pays out or closes by hand, which lets it act between a request and its answer.
class UIIngameTest : public InLevelTest {
protected:
    // Deliveries in the order they were announced. Empty means that nothing was delivered,
    // whatever was clicked.
    std::vector<HelpBought> bought;
    void SetUp() override {
        InLevelTest::SetUp();
        GameObject* listener = GameObject::Create("Listener");
        // The tests load levels again and again, and the subscription is tied to this object, so
        // it has to survive those loads.
        listener->DontDestroyOnLoad();
        GameEvents::Current()->helpBought.Subscribe(
            *listener, [this](const HelpBought& e) { bought.push_back(e); });
    }
    // Finds the label by the child's name, so a button without a child called Price cannot be used
    // here.
    Text& Price(Button& pay) { return *pay.gameObject().FindChild("Price")->GetComponent<Text>(); }
    bool HintOn() { return hint().gameObject().activeSelf(); }
};

// The amounts sit at the edges of the two prices: 2499 is one short of a hint but plenty for a
// skip, 2500 is exactly enough for a hint, and 499 is one short of a skip.
TEST_F(UIIngameTest, PayButtonsAreTappableOnlyWithTheCoinsForThem) {
    PlayLevel(1);
    const struct {
        int coins;
        bool hint, skip;
    } cases[] = {{2499, false, true}, {2500, true, true}, {499, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coins);
        // Set before the board opens, so that the board is shown for this amount.
        SetGold(c.coins);
        bar().btnHint->Click();
        EXPECT_TRUE(bar().IsHintBoardOpen());
        EXPECT_FALSE(bar().IsSkipBoardOpen());
        EXPECT_EQ(bar().btnBoardHintPayGold->interactable, c.hint);
        EXPECT_EQ(Price(*bar().btnBoardHintPayGold).text, "2500");
        EXPECT_TRUE(ui().UiTop->coinGameObject->activeSelf()) << "the coins are shown with it";
        bar().btnGetBack->Click();
        EXPECT_FALSE(bar().IsHintBoardOpen());
        EXPECT_FALSE(ui().UiTop->coinGameObject->activeSelf());
        bar().btnSkip->Click();
        EXPECT_EQ(bar().btnBoardSkipPayGold->interactable, c.skip);
        EXPECT_EQ(Price(*bar().btnBoardSkipPayGold).text, "500");
        // Leaves both boards closed for the next amount.
        bar().CloseBoards();
    }
    // Escape closes an open board too.
    bar().btnSkip->Click();
    game.PressKey(Key::Back);
    game.Step();
    EXPECT_FALSE(bar().IsSkipBoardOpen());
    // The key takes only the board away, and the bar under it stays.
    EXPECT_TRUE(bar().IsShow());
}

TEST_F(UIIngameTest, AHintPaidWithCoinsReloadsTheLevelWithItAndChargesOnceItIsThere) {
    PlayLevel(2);
    SetGold(3000);
    bar().btnHint->Click();
    bar().btnBoardHintPayGold->Click();
    // If this click counted too, there would be a second event or a second charge below.
    bar().btnBoardHintPayGold->Click(); // a double tap: the board has closed with the first
    EXPECT_FALSE(bar().IsHintBoardOpen());
    EXPECT_EQ(gold(), 3000) << "nothing is charged before the hint is there";
    ASSERT_TRUE(game.WaitForLobby());
    EXPECT_EQ(gm().CurrentLevel(), 2);
    // 3000 less the price of 2500, taken once.
    EXPECT_EQ(gold(), 500);
    EXPECT_TRUE(HintOn());
    EXPECT_TRUE(ui().PopUpWarningHint->IsShow()) << "the notice says the hint is on";
    EXPECT_TRUE(ui().UiTop->coinGameObject->activeInHierarchy()) << "the lobby shows the coins";
    // The request holds for one load only and is already used up here, which is why the plain
    // reload further down brings no hint.
    EXPECT_FALSE(gm().isNextLoadWillBeWithHint);
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0].kind, HelpBought::Kind::Hint);
    EXPECT_EQ(bought[0].paidWith, "coin");

    ui().PopUpWarningHint->btnClose->Click();
    EXPECT_FALSE(ui().PopUpWarningHint->IsShow());
    game.Play();
    EXPECT_EQ(Arrow(), MD::UP) << "the arrow of the first move";

    // The next load has no hint and no notice.
    gm().LoadLevel();
    ASSERT_TRUE(game.WaitForLobby());
    EXPECT_FALSE(HintOn());
    EXPECT_FALSE(ui().PopUpWarningHint->IsShow());
    EXPECT_EQ(gold(), 500);
}

TEST_F(UIIngameTest, TheArrowsOfAHintLeadToTheWin) {
    PlayLevel(3);
    // Exactly the price, so the purchase needs no coin more.
    SetGold(2500);
    bar().btnHint->Click();
    bar().btnBoardHintPayGold->Click();
    ASSERT_TRUE(game.WaitForLobby());
    ui().PopUpWarningHint->Hide();
    game.Play();
    int moves = 0;
    // The limit of five is two more than the solution needs, so arrows that lead nowhere end the
    // loop and fail the checks below instead of running on.
    while (level().Result == LevelResult::NotDecided && moves < 5) {
        const MD arrow = Arrow();
        ASSERT_NE(arrow, MD::STAY) << "an arrow before every move, " << moves << " made";
        ASSERT_TRUE(Move(arrow));
        ++moves;
    }
    // Checked together with the result, since the loop can also end undecided at its limit.
    EXPECT_EQ(moves, 3);
    EXPECT_EQ(level().Result, LevelResult::Win);
    EXPECT_EQ(Arrow(), MD::STAY) << "no arrow once the level is won";
}

TEST_F(UIIngameTest, AHintOrASkipByVideoComesOnlyWithThePayout) {
    PlayLevel(2);
    SetGold(0);
    // No video: a message and the board stays open; without a network another message.
    network().SetReady(platform::AdFormat::Rewarded, false);
    network().SetReady(platform::AdFormat::Interstitial, false);
    bar().btnHint->Click();
    bar().btnBoardHintWatchAds->Click();
    EXPECT_TRUE(MessageShown("No Video!"));
    EXPECT_TRUE(bar().IsHintBoardOpen());
    // The videos are still not ready, so the message shows that a missing network is reported
    // ahead of a missing video.
    game.fakes().network().reachable = false;
    bar().btnBoardHintWatchAds->Click();
    EXPECT_TRUE(MessageShown("No Internet!"));
    game.fakes().network().reachable = true;
    network().SetReady(platform::AdFormat::Rewarded, true);

    // Puts the old message away, so that the check for it below speaks of the new request only.
    PopupDialogCanvas::Instance()->Hide();
    bar().btnBoardHintWatchAds->Click();
    bar().btnBoardHintWatchAds->Click(); // a double tap asks once
    // The whole list is compared, so the two refused attempts must have left no show behind
    // either.
    EXPECT_EQ(FullScreenShows(), std::vector<std::string>{"video video_hint"});
    EXPECT_FALSE(MessageShown("No Video!"));
    game.Step(5);
    EXPECT_TRUE(bar().IsHintBoardOpen()) << "the board waits for the payout";
    network().PayOut();
    // Waits for the load to begin before waiting for the lobby it leads to.
    ASSERT_TRUE(game.StepUntil([&] { return gm().IsLevelLoading; }, 5));
    ASSERT_TRUE(game.WaitForLobby());
    EXPECT_TRUE(HintOn());
    // The player had no coins and still has none: the video was the payment.
    EXPECT_EQ(gold(), 0);
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0].paidWith, "video");

    game.Play();
    bar().btnSkip->Click();
    bar().btnBoardSkipWatchAds->Click();
    EXPECT_EQ(FullScreenShows().back(), "video video_skip_level");
    network().PayOut();
    game.Step(2);
    ASSERT_TRUE(game.WaitForLobby());
    EXPECT_EQ(gm().CurrentLevel(), 3);
    EXPECT_EQ(bought.back().kind, HelpBought::Kind::Skip);
}

TEST_F(UIIngameTest, AVideoThatPaysAfterTheLevelWasLeftGivesNothing) {
    PlayLevel(2);
    bar().btnSkip->Click();
    bar().btnBoardSkipWatchAds->Click();
    // Comes between the request and the payout, so the video was asked for in level 2 and pays in
    // level 5.
    gm().LoadLevelWithIndex(5); // the player is elsewhere when the payout comes
    ASSERT_TRUE(game.WaitForLobby());
    game.Play();
    network().PayOut();
    // A few frames in which a late skip would have had time to start a load.
    game.Step(3);
    EXPECT_EQ(gm().CurrentLevel(), 5);
    EXPECT_FALSE(gm().IsLevelLoading);
    EXPECT_TRUE(bought.empty());
}

TEST_F(UIIngameTest, ASkipPaidWithCoinsChargesOnceTheNextLevelHasLoaded) {
    PlayLevel(2);
    SetGold(700);
    bar().btnSkip->Click();
    bar().btnBoardSkipPayGold->Click();
    // The click starts the load but takes nothing. The 500 go only once level 3 is there, leaving
    // 200.
    EXPECT_EQ(gold(), 700);
    ASSERT_TRUE(game.WaitForLobby());
    EXPECT_EQ(gm().CurrentLevel(), 3);
    EXPECT_EQ(gold(), 200);
    EXPECT_FALSE(HintOn());
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0].kind, HelpBought::Kind::Skip);
}

TEST_F(UIIngameTest, AHintThatCannotBeDeliveredCostsNothing) {
    PlayLevel(2);
    SetGold(3000);
    // The level's line of the hint table is gone: the reloaded level has no hint to show.
    gm().hintTotalManager.hintListFile = "1 8 4 8\n";
    gm().hintTotalManager.Init();
    // Called directly and not through the board. It succeeds because the load can start; whether
    // there is a hint to charge for is settled later.
    ASSERT_TRUE(gm().BuyHint(HelpPayment{"coin", 2500, "paid_gold_hint"}));
    ASSERT_TRUE(game.WaitForLobby());
    EXPECT_EQ(gold(), 3000);
    EXPECT_TRUE(bought.empty());
    EXPECT_FALSE(ui().PopUpWarningHint->IsShow()) << "no notice for a hint with nothing to show";
    game.Play();
    EXPECT_FALSE(bar().btnHint->interactable) << "a level without a hint offers none";

    // A hint whose level fails to load: nothing is charged, and the game goes on.
    gm().hintTotalManager.hintListFile = "1 8 4 8\n2 8 4 8\n3 8 4 8\n";
    gm().hintTotalManager.Init();
    ASSERT_TRUE(gm().BuyHint(HelpPayment{"coin", 2500, "paid_gold_hint"}));
    // A second purchase is refused while the first is under way, so two can never wait for the
    // same load.
    EXPECT_FALSE(gm().BuyHint(HelpPayment{"coin", 2500, "paid_gold_hint"})) << "while loading";
    // Reports the failure by hand while the load is running, in place of a broken level file.
    gm().OnLevelFailedToLoad(2);
    ASSERT_TRUE(game.WaitForLobby());
    EXPECT_EQ(gold(), 3000);
    EXPECT_TRUE(bought.empty());
}

TEST_F(UIIngameTest, ResetsCountAsFailuresAndTheSixthAsksForTheInterstitial) {
    game.fakes().remoteConfig().SetActive("config_show_ads_inter", "true");
    PlayLevel(4);
    // Seven rounds, one more than the interval, to see the count begin again: it reads 1 to 5,
    // then 0 at the sixth and 1 at the seventh. The other counter simply climbs to 7.
    for (int reset = 1; reset <= 7; ++reset) {
        SCOPED_TRACE(reset);
        bar().btnResetLevel->Click();
        EXPECT_EQ(gm().resetAdsBaitCounter, reset);
        EXPECT_EQ(gm().loseRetryInterCounter, reset == 6 ? 0 : reset % 6);
        // The lobby would not come while the advert is still open, so it is closed before the
        // wait.
        if (reset == 6) network().Close(); // the interstitial
        ASSERT_TRUE(game.WaitForLobby());
        EXPECT_EQ(gm().CurrentLevel(), 4);
        game.Play();
        // The attention animation from the fourth failure on.
        EXPECT_EQ(bar().IsBaitAnimPlaying(), reset >= 4);
        EXPECT_EQ(bar().lightGameObject->activeSelf(), reset >= 4);
    }
    EXPECT_EQ(FullScreenShows(), std::vector<std::string>{"interstitial end_game_lose"});

    // A skip is another level: the animation stops.
    SetGold(500);
    bar().btnSkip->Click();
    bar().btnBoardSkipPayGold->Click();
    ASSERT_TRUE(game.WaitForLobby());
    game.Play();
    EXPECT_FALSE(bar().IsBaitAnimPlaying());

    // Once the level is decided the bar leaves it be: a win is not undone by a reset.
    level().EndGame(LevelResult::Win);
    bar().btnResetLevel->Click();
    EXPECT_FALSE(gm().IsLevelLoading);
    ASSERT_TRUE(
        game.StepUntil([&] { return game.state() == static_cast<int>(GameState::END_GAME); }));
    // The skip led from level 4 to 5, and the win there moves the record on to 6.
    EXPECT_EQ(gm().CurrentLevel(), 6);
}

TEST_F(UIIngameTest, InLevelNineHintAndSkipAreFreeAndClearItsCounter) {
    PlayLevel(9);
    // Too few coins for either price, so a button that can be tapped must be free and not merely
    // affordable.
    SetGold(100);
    // Calls the two handlers through member pointers, and the board that opens decides which pay
    // button is checked.
    for (auto board : {&UIIngame::OnClickBtnHint, &UIIngame::OnClickBtnSkip}) {
        (bar().*board)();
        Button& pay =
            bar().IsHintBoardOpen() ? *bar().btnBoardHintPayGold : *bar().btnBoardSkipPayGold;
        EXPECT_TRUE(pay.interactable);
        EXPECT_EQ(Price(pay).text, "FREE");
        bar().CloseBoards();
    }
    // Given a value by hand, so that the zero after the click is a real change. It is read before
    // the load, so the click itself clears it.
    gm().level9Counter = 3;
    bar().btnHint->Click();
    bar().btnBoardHintPayGold->Click();
    EXPECT_EQ(gm().level9Counter, 0);
    ASSERT_TRUE(game.WaitForLobby());
    EXPECT_TRUE(HintOn());
    EXPECT_EQ(gold(), 100);

    game.Play();
    // Set again because the hint has cleared it, to show that the skip clears it too.
    gm().level9Counter = 2;
    bar().btnSkip->Click();
    bar().btnBoardSkipPayGold->Click();
    EXPECT_EQ(gm().level9Counter, 0);
    ASSERT_TRUE(game.WaitForLobby());
    EXPECT_EQ(gm().CurrentLevel(), 1) << "past the last level: level 1 again";
    EXPECT_EQ(gold(), 100);
}

} // namespace
