// The win screen in the running game: the coins collected or tripled by a video, the interstitial
// after collecting, the rating asked once, and the prize bar filling win by win.
#include "support/GameHarness.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/Profile.h"
#include "game/ui/PopupDialogCanvas.h"
#include "game/ui/PopupRewardEndGame.h"
#include "game/ui/UiController.h"
#include "game/ui/UiTop.h"
#include "game/ui/UiWin.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

using drift::platform::AdFormat;
using drift::test::GameHarness;
using drift::test::HarnessOptions;

namespace {

// Wins levels in a running game with five tiny levels and follows what the win screen does next:
// paying coins, asking for the rating, filling the prize bar and moving on to the next lobby. The
// fixture ends a level by setting its result, so no test has to solve one. Payments are checked in
// the stored settings, and the checks on timed steps stop just before and just after the moment
// they expect.
HarnessOptions FiveLevels() {
    HarnessOptions options;
    for (char name = 'a'; name <= 'e'; ++name)
        options.levels.push_back({std::string(1, name) + ".lvl",
                                  "name: " + std::string(1, name) + "\n\n#####\n#@.*#\n###E#\n"});
    return options;
}

class WinTest : public ::testing::Test {
protected:
    GameHarness game{FiveLevels()};
    // Both pointers are found once in SetUp and kept through the level loads, so the screens must
    // outlive a load.
    UiController* ui = nullptr;
    UiWin* win = nullptr;

    void SetUp() override {
        ASSERT_TRUE(game.WaitForLobby());
        ui = UiController::Main();
        // The controller holds the screen under a more general type. A null result here means that
        // another kind of screen is in its place.
        win = dynamic_cast<UiWin*>(ui->UiWin.get());
        ASSERT_NE(win, nullptr);
    }
    GameManager& gm() { return *game.gameManager(); }
    PlayerDataManager& data() { return *gm().GetPlayerDataManager(); }
    // Reads the stored value and not the number on the screen, which may still be counting up.
    int Gold() { return game.settings().GetInt("GOLD", 0); }
    drift::platform::FakeAdMediation& network() { return game.fakes().ads(); }
    // Counts matching requests since the list was last cleared.
    int Shows(AdFormat format, const std::string& placement) {
        int n = 0;
        for (const auto& shown : network().shows)
            n += shown.format == format && shown.placement == placement;
        return n;
    }

    // Plays the current level to a win and waits for the win screen.
    void Win() {
        game.Play();
        gm().CurrentLevelManager()->EndGame(LevelResult::Win);
        ASSERT_TRUE(game.StepUntil([&] { return win->IsShow(); }, 120));
    }
    // Collects and waits for the next level's lobby.
    void CollectAndGoOn() {
        // Click reports whether the button could be tapped, so this also fails when collecting is
        // blocked.
        ASSERT_TRUE(win->btnCollectGold->Click());
        ASSERT_TRUE(game.WaitForLobby());
    }
    // The level is loaded first, which lets a test choose the level won, whatever the record was.
    void WinAtLevel(int level) {
        gm().LoadLevelWithIndex(level);
        ASSERT_TRUE(game.WaitForLobby());
        Win();
    }
};

TEST_F(WinTest, CollectingPaysAHundredOnceIntoTheTopBarThenTheNextLevelsLobbyComes) {
    Win();
    EXPECT_EQ(win->txtCoin->text, "COLLECT 100");
    EXPECT_EQ(win->txtCoinBonus->text, "+300");
    EXPECT_TRUE(win->btnX3Coin->gameObject().activeSelf());
    EXPECT_FALSE(win->objFx->activeSelf());
    // Just past the half second after which the effect starts.
    game.StepSeconds(0.55f);
    EXPECT_TRUE(win->objFx->activeSelf()) << "the celebration comes half a second later";

    ASSERT_TRUE(game.TapObject(win->btnCollectGold->gameObject()));
    EXPECT_EQ(Gold(), 100) << "stored at once";
    EXPECT_FALSE(win->btnCollectGold->Click()) << "collect is not tappable twice";
    // Together with the 0.15 seconds further down this makes 0.55, so the two checks stand on
    // either side of the closing at half a second.
    game.StepSeconds(0.4f);
    EXPECT_TRUE(win->IsShow());
    UiTop* top = ui->UiTop.get();
    EXPECT_TRUE(top->IsShow());
    EXPECT_EQ(top->TmpCoin(), 100) << "the coins counted up in the top bar";

    game.StepSeconds(0.15f);
    EXPECT_FALSE(win->IsShow()) << "closed half a second after collecting";
    ASSERT_TRUE(game.WaitForLobby());
    EXPECT_EQ(gm().CurrentLevel(), 2);
    EXPECT_EQ(top->textLevel->text, "LEVEL 2");
    EXPECT_EQ(Gold(), 100);
}

TEST_F(WinTest, TheVideoPaysThreeTimesTheCoinsOnceAndOnlyWhenItCompletes) {
    Win();
    ASSERT_TRUE(win->btnX3Coin->Click());
    EXPECT_EQ(Shows(AdFormat::Rewarded, UiWin::kPlacementX3), 1);
    game.StepSeconds(1);
    EXPECT_EQ(Gold(), 0) << "nothing until the video pays out";
    // Two payouts for one request, and only the first may pay.
    network().PayOut();
    network().PayOut(); // the same video reported twice
    game.Step();
    EXPECT_EQ(Gold(), 300) << "300 instead of the 100, once";
    EXPECT_FALSE(win->btnX3Coin->gameObject().activeSelf());
    EXPECT_FALSE(win->btnCollectGold->interactable);
    // Nobody tapped collect: the payout alone closes the screen and moves on.
    ASSERT_TRUE(game.WaitForLobby());
    EXPECT_EQ(gm().CurrentLevel(), 2);

    // Collecting while a video is still on its way: its payout comes too late to pay.
    Win();
    ASSERT_TRUE(win->btnX3Coin->Click());
    ASSERT_TRUE(win->btnCollectGold->Click());
    network().PayOut();
    game.Step();
    // The 300 from before and the plain 100. Had the late video paid as well, it would be more.
    EXPECT_EQ(Gold(), 400);
}

// The video button's "+300", as the game's font draws it centred in its caption, sits between
// the button's video icon and its coin: the coin never covers the last digit.
TEST_F(WinTest, TheTripleCoinsCaptionFitsBetweenTheVideoIconAndTheCoin) {
    Win();
    // A missing child gives an empty rectangle, which the width checks below turn into a failure
    // instead of a crash.
    auto bounds = [](const drift::GameObject* object) {
        auto* rect = object ? object->GetComponent<drift::RectTransform>() : nullptr;
        return rect ? rect->CanvasBounds() : drift::Rect{};
    };
    const drift::GameObject& button = win->btnX3Coin->gameObject();
    const drift::Rect video = bounds(button.FindChild("IconVideo"));
    const drift::Rect coin = bounds(button.FindChild("IconCoin"));
    const drift::Text& caption = *win->txtCoinBonus;
    ASSERT_GT(video.width, 0);
    ASSERT_GT(coin.width, 0);

    // The game may have started the font library already, so it is started here only if needed.
    // TTF_Init returns 0 on success.
    ASSERT_TRUE(TTF_WasInit() || TTF_Init() == 0) << TTF_GetError();
    // Uses the renderer's own font path and the caption's size, so the width measured is that of
    // the text on screen.
    TTF_Font* font = TTF_OpenFont(drift::sdl::SdlRenderer::FontPath(caption.bold).c_str(),
                                  static_cast<int>(caption.fontSize));
    ASSERT_NE(font, nullptr) << TTF_GetError();
    int width = 0, height = 0;
    TTF_SizeUTF8(font, caption.text.c_str(), &width, &height);
    TTF_CloseFont(font);
    // The text is centred, so half its width lies on each side. A text 60 wide around 200 would
    // reach from 170 to 230.
    const float middle = bounds(&caption.gameObject()).center().x;
    EXPECT_GE(middle - width / 2.0f, video.xMax()) << "over the video icon";
    EXPECT_LE(middle + width / 2.0f, coin.x) << "under the coin";
}

TEST_F(WinTest, CoinsThatCannotBeStoredAreNotPaidAndCollectStays) {
    Win();
    // Another writer holds the store, so the payment cannot be written.
    sqlite3* other = nullptr;
    // A second connection to the same database file stands for the other writer.
    ASSERT_EQ(sqlite3_open((game.dataFolder() / "settings.db").c_str(), &other), SQLITE_OK);
    // Takes the write lock at once and not at the first write, so the payment meets it although
    // nothing is written here.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    win->btnCollectGold->Click();
    // Lets the lock go before the amount is read and collect is tried again.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(Gold(), 0);
    // Longer than the half second after which a paid screen closes.
    game.StepSeconds(1);
    EXPECT_TRUE(win->IsShow()) << "the level's coins are still to be collected";
    ASSERT_TRUE(win->btnCollectGold->Click());
    EXPECT_EQ(Gold(), 100);
}

struct NoVideoCase {
    bool offline;
    const char* message;
};

// The second base adds the parameter to a fixture that already has gtest's Test as its base.
class WinWithoutVideoTest : public WinTest, public ::testing::WithParamInterface<NoVideoCase> {};

TEST_P(WinWithoutVideoTest, PaysNothingSaysWhyAndLeavesCollect) {
    // Set before the win, so the screen opens with no video to be had.
    if (GetParam().offline)
        game.fakes().network().reachable = false;
    else
        for (AdFormat format : {AdFormat::Rewarded, AdFormat::Interstitial})
            network().SetReady(format, false);
    Win();
    win->btnX3Coin->Click();
    game.StepSeconds(1);
    auto* dialog = PopupDialogCanvas::Instance();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isShow());
    EXPECT_EQ(dialog->text->text, GetParam().message);
    EXPECT_EQ(Gold(), 0);
    EXPECT_TRUE(win->IsShow());
    EXPECT_TRUE(win->btnX3Coin->gameObject().activeSelf());
    // The refused video costs the player nothing: the plain coins can still be collected.
    EXPECT_TRUE(win->btnCollectGold->interactable);
}

INSTANTIATE_TEST_SUITE_P(Answers, WinWithoutVideoTest,
                         ::testing::Values(NoVideoCase{true, "No Internet!"},
                                           NoVideoCase{false, "No Video!"}));

TEST_F(WinTest, TheInterstitialAfterCollectingWaitsForLevelFourAndTheRemoteFlag) {
    // The record has moved on when the screen closes: winning level 3 leads to level 4.
    const struct {
        int wonLevel;
        bool remoteFlag;
        bool video;
        bool interstitial;
    } cases[] = {{2, true, false, false},
                 {3, true, false, true},
                 {3, false, false, false},
                 {3, true, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "won level " << c.wonLevel << " flag " << c.remoteFlag
                                        << " video " << c.video);
        game.fakes().remoteConfig().SetActive("config_show_ads_inter",
                                              c.remoteFlag ? "true" : "false");
        // Starts the count afresh, so each case sees its own adverts only.
        network().shows.clear();
        WinAtLevel(c.wonLevel);
        if (c.video) {
            win->btnX3Coin->Click();
            network().PayOut();
        } else {
            win->btnCollectGold->Click();
        }
        ASSERT_TRUE(game.WaitForLobby());
        EXPECT_EQ(Shows(AdFormat::Interstitial, UiWin::kPlacementInter), c.interstitial ? 1 : 0);
        if (c.interstitial) network().Close(); // the game waits under it
    }
}

TEST_F(WinTest, TheRatingIsOfferedOnceOnTheFirstWinFromDisplayLevelFive) {
    auto offered = [&] { return ui->PopupRateGame->IsShow(); };
    WinAtLevel(4);
    game.StepSeconds(1);
    // The win at level 4 must not use up the one offer, so the stored mark is still unset.
    EXPECT_EQ(game.settings().GetInt(UiWin::kShowRateKey, 0), 0);
    EXPECT_FALSE(offered());

    CollectAndGoOn();
    Win(); // display level 5
    // The mark is set before the question appears, so the offer is spent even if the game ends in
    // between.
    EXPECT_EQ(game.settings().GetInt(UiWin::kShowRateKey, 0), 1) << "stored at once";
    // 0.4 and then 0.15 seconds, on either side of the half second.
    game.StepSeconds(0.4f);
    EXPECT_FALSE(offered());
    game.StepSeconds(0.15f);
    EXPECT_TRUE(offered()) << "asked half a second later";

    ui->PopupRateGame->Show(false);
    CollectAndGoOn();
    Win();
    game.StepSeconds(1);
    EXPECT_FALSE(offered()) << "never again";
}

TEST_F(WinTest, ThePrizeBarFillsWinByWinAndThePrizeComesAtItsNumberOfWins) {
    DataRewardEndGame table;
    // The third number is how many wins a prize takes and the last its worth in coins. The first
    // needs three wins, shown as 33, 66 and 100 percent with the fraction cut off, and the second
    // needs two, so one win is 50.
    table.Datas = {{TypeEquipment::SKIN, 2, 3, 40}, {TypeEquipment::PET, 3, 2, 60}};
    win->dataRewards = &table;
    const DataTexture& icons = *data().dataTexture;
    auto* popup = dynamic_cast<PopupRewardEndGame*>(ui->PopupRewardEndGame.get());
    ASSERT_NE(popup, nullptr);

    const struct {
        int percent;
        RewardEndGame prize;
        bool reached;
    } wins[] = {{33, table.Datas[0], false},
                {66, table.Datas[0], false},
                {100, table.Datas[0], true},
                {50, table.Datas[1], false}};
    // The percentage left on the screen by the win before. It is carried along because the number
    // counts on from there.
    int shown = 0;
    for (const auto& w : wins) {
        SCOPED_TRACE(testing::Message() << w.percent << "%");
        Win();
        EXPECT_EQ(win->iconReward->sprite, icons.GetIcon(w.prize.Type, w.prize.Id));
        EXPECT_EQ(win->iconRewardBg->sprite, win->iconReward->sprite);
        // The bar starts empty on each win, unlike the number beside it.
        EXPECT_LT(win->imgProcessReward->fillAmount, 0.05f) << "fills from empty";
        game.StepSeconds(0.5f);
        const int halfway = win->ShownPercent();
        // The smaller and larger value are taken because the number can also fall: the second
        // prize goes from 100 down to 50.
        EXPECT_GT(halfway, std::min(shown, w.percent)) << "counts from the value shown";
        EXPECT_LT(halfway, std::max(shown, w.percent));
        // 1.05 seconds in all, just past the end of the one-second count.
        game.StepSeconds(0.55f);
        EXPECT_EQ(win->txtProcessReward->text, std::to_string(w.percent) + "%");
        shown = w.percent;
        EXPECT_NEAR(win->imgProcessReward->fillAmount, w.percent / 100.0f, 0.01f);
        EXPECT_NEAR(win->iconReward->fillAmount, w.percent / 100.0f, 0.01f);
        EXPECT_EQ(popup->IsShow(), w.reached) << "the prize a second after the bar is full";
        if (w.reached) {
            EXPECT_EQ(popup->_reward, w.prize);
            EXPECT_EQ(popup->type(), TypeDialogReward::END_GAME);
            // The progress is back at zero while the prize is still on show, but the index moves
            // on only when the popup is closed.
            EXPECT_EQ(data().GetProcessReceiveRewardEndGame(), 0);
            popup->btnClose->Click(); // let it go: the chain moves on
            EXPECT_EQ(data().GetCurrentIndexRewardEndGame(), 1);
        }
        CollectAndGoOn();
    }

    // An owned prize shows its coins; an index past the table starts it over.
    data().SetUnlockSkin(TypeEquipment::SKIN, 2);
    // The table has two entries, so 7 lies past its end and the screen goes back to index 0. That
    // entry is the skin just unlocked, so its 40 coins are shown in its place.
    data().SetCurrentIndexRewardEndGame(7);
    data().SetProcessReceiveRewardEndGame(0);
    Win();
    EXPECT_EQ(data().GetCurrentIndexRewardEndGame(), 0);
    EXPECT_EQ(win->iconReward->sprite, icons.IconCoin);
    EXPECT_TRUE(win->txtCoinReward->gameObject().activeSelf());
    EXPECT_EQ(win->txtCoinReward->text, "+40");
}

} // namespace
