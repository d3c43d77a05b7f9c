// The lobby and the top bar in the running game: the level label, play, the key strips, coin
// counting, and the gift video with its reward.
#include "support/GameHarness.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameEvents.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/data/DataTableLoader.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/Profile.h"
#include "game/ui/LoadingCover.h"
#include "game/ui/LobbyGift.h"
#include "game/ui/PopupDialogCanvas.h"
#include "game/ui/UICanvasPopup.h"
#include "game/ui/UiController.h"
#include "game/ui/UiMainLobby.h"
#include "game/ui/UiTop.h"
#include "game/ui/WaitingCanvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using drift::test::GameHarness;

namespace {

// Drives a running game through GameHarness and checks the lobby, top bar and gift by what reaches
// the screen, the player data and the fake services. LobbyTest's set-up waits for the lobby, hooks
// AdvertTries to the advert events and takes the screens from UiController, so a test body starts
// with both on show. The tests click or call a screen method, step the game and read the outcome;
// StepSeconds moves the game time, WallClock the time that the gift's waiting period is measured
// by. LobbyNote builds its own harness, because its levels must be passed in at construction.
constexpr int kLobby = static_cast<int>(GameState::LOBBY);
constexpr int kInGame = static_cast<int>(GameState::IN_GAME);

// Every answer the ad manager gave to a rewarded request, with the game time it came.
struct AdvertTries {
    // Grows together with results, one entry in each per answer, so index i means the same try in
    // both.
    std::vector<float> times;
    std::vector<AdvertResult> results;
    // The callback captures this, so the recorder must stay at one address while the subscription
    // lives. The owner object is kept across loads so that a level change does not end the
    // recording.
    void Watch(GameHarness& game) {
        drift::GameObject* owner = drift::GameObject::Create("AdvertTries");
        owner->DontDestroyOnLoad();
        GameEvents::Current()->advertResult.Subscribe(*owner, [this](const AdvertResult& r) {
            // A payout follows a video that was already shown, so counting it would add a try that
            // was never made. Interstitial answers are left out too, even where one is asked for
            // in place of a video.
            if (r.kind != AdvertKind::Rewarded || r.outcome == AdvertResult::Outcome::PaidOut)
                return;
            times.push_back(drift::Time::time());
            results.push_back(r);
        });
    }
    std::size_t size() const { return times.size(); }
};

// Takes the place of the reward popup and only records what Init receives. It gives nothing
// itself, so whatever a test then finds unlocked or equipped was done by the gift code.
class RewardPopupProbe : public UICanvasPopup, public IPopupRewardScreen {
public:
    // One entry is added per Init call. Comparing the size before and after a call tells whether
    // the popup was used.
    std::vector<RewardEndGame> inits;
    std::vector<TypeDialogReward> types;
    void Init(const RewardEndGame& reward, TypeDialogReward type) override {
        inits.push_back(reward);
        types.push_back(type);
    }
};

class LobbyTest : public ::testing::Test {
protected:
    GameHarness game;
    AdvertTries ads;
    UiController* ui = nullptr;
    UiMainLobby* lobby = nullptr;
    UiTop* top = nullptr;

    // A failed ASSERT here keeps the test body from running, which is why the tests use lobby and
    // top without null checks.
    void SetUp() override {
        ASSERT_TRUE(game.WaitForLobby());
        // Hooked up before a test can click anything, so the very first request is recorded as
        // well.
        ads.Watch(game);
        ui = UiController::Main();
        ASSERT_NE(ui, nullptr);
        lobby = ui->UiMainLobby.get();
        top = ui->UiTop.get();
        ASSERT_TRUE(lobby && top);
    }
    drift::platform::FakeAdMediation& network() { return game.fakes().ads(); }
    // The full-screen adverts the network was asked to show (the banner is up from the start).
    std::vector<drift::platform::FakeAdMediation::Shown> FullScreenShows() {
        std::vector<drift::platform::FakeAdMediation::Shown> out;
        for (const auto& shown : network().shows)
            if (shown.format != drift::platform::AdFormat::Banner) out.push_back(shown);
        return out;
    }
    // Neither a rewarded video nor an interstitial in its place.
    void NoAdverts(bool none = true) {
        // With false both formats become ready again, which is how a test lets a video arrive
        // midway through the tries.
        network().SetReady(drift::platform::AdFormat::Rewarded, !none);
        network().SetReady(drift::platform::AdFormat::Interstitial, !none);
    }

    GameManager& gm() { return *game.gameManager(); }
    PlayerDataManager& data() { return *gm().GetPlayerDataManager(); }
    // Counts full icons from the first slot and stops at the first other one, so a gap lowers the
    // result: full, empty, full gives 1, not 2. A matching count therefore also proves that the
    // strip fills from the front.
    int FullKeys(const std::vector<drift::Ref<drift::Image>>& slots) {
        const std::string full = data().dataTexture->GetIconKey(true);
        int count = 0;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (slots[i]->sprite != full) break;
            ++count;
        }
        return count;
    }
    // Swaps the controller's reward popup for a probe, so code that goes through
    // ui->PopupRewardEndGame reaches the recorder. The object is switched off before the component
    // is added, so the probe starts on an inactive object. The object owns the probe; the caller
    // only gets a plain pointer.
    RewardPopupProbe* InstallRewardPopup() {
        drift::GameObject* object = drift::GameObject::Create("PopupRewardEndGame");
        object->SetActive(false);
        auto* probe = object->AddComponent<RewardPopupProbe>();
        ui->PopupRewardEndGame = probe;
        return probe;
    }
};

TEST_F(LobbyTest, LobbyShowsTheLevelAndItsPlayAreaStartsIt) {
    EXPECT_TRUE(lobby->IsShow());
    EXPECT_TRUE(top->IsShow());
    EXPECT_EQ(top->textLevel->text, "LEVEL 1");
    EXPECT_TRUE(top->textLevel->gameObject().parent()->activeInHierarchy());
    // WaitForLobby returns while the cover is still fading, so both ends can be seen: fading now,
    // and inactive once the fade time and a margin of 0.05 s have passed.
    EXPECT_TRUE(ui->Loading->GetComponent<LoadingCover>()->IsFading());
    game.StepSeconds(LoadingCover::kFadeOutSeconds + 0.05f);
    EXPECT_FALSE(ui->Loading->activeSelf()) << "the loading cover is gone once the level is in";
    ASSERT_TRUE(lobby->BtnPlay()->gameObject().activeInHierarchy());

    // A tap in the middle of the screen lands on the play area.
    game.TapViewport({0.5f, 0.5f});
    game.Step(2);
    EXPECT_EQ(game.state(), kInGame);
    EXPECT_FALSE(lobby->IsShow());
    EXPECT_FALSE(lobby->BtnPlay()->gameObject().activeSelf());
}

TEST_F(LobbyTest, EscapeClosesTheMessageDialogAndLeavesTheLobby) {
    // Back is pressed twice: the dialog uses up the first press, and the second finds no popup to
    // close and must leave the lobby alone.
    PopupDialogCanvas::Instance()->Show("No Video!");
    game.PressKey(drift::Key::Back);
    game.Step();
    EXPECT_FALSE(PopupDialogCanvas::Instance()->isShow());
    game.PressKey(drift::Key::Back);
    game.Step();
    EXPECT_TRUE(lobby->IsShow()) << "screens that are not popups stay";
}

TEST_F(LobbyTest, PlayBeforeTheLevelHasLoadedDoesNothing) {
    // The load does not finish within this call. No frame is stepped before the play click, so the
    // click lands while there is no level manager yet.
    gm().LoadLevel();
    ASSERT_EQ(gm().CurrentLevelManager(), nullptr);
    EXPECT_TRUE(ui->Loading->activeSelf()) << "the loading cover is up while the level loads";
    lobby->OnClickBtnPlay();
    EXPECT_EQ(game.state(), kLobby);
    // The early click must not upset the load either: the lobby still has to come up afterwards.
    ASSERT_TRUE(game.WaitForLobby());
    EXPECT_TRUE(lobby->IsShow());
}

TEST_F(LobbyTest, KeyStripsFillTheFirstSlotsForTheKeysHeld) {
    // Covers none, some and more keys than slots. With 2 keys the first two slots are full and the
    // third is empty; with 5 the expected count is capped at 3.
    for (int keys : {0, 2, 5}) {
        SCOPED_TRACE(keys);
        data().SetKey(keys);
        lobby->SetLayoutKey();
        top->UpdateLayoutKey(false);
        const int expected = keys < 3 ? keys : 3;
        EXPECT_EQ(FullKeys(lobby->listImgKeys), expected);
        EXPECT_EQ(FullKeys(top->listImgKeys), expected);
        // FullKeys only tells that a slot lacks the full icon, so the remaining slots are checked
        // for the empty icon itself. With 5 keys none remain and the loop does not run.
        for (int i = expected; i < 3; ++i)
            EXPECT_EQ(lobby->listImgKeys[i]->sprite, data().dataTexture->GetIconKey(false));
    }
}

TEST_F(LobbyTest, ANewKeySlidesTheTopStripIntoViewAndBack) {
    const float hidden = top->objKey->anchoredPosition().y;
    ASSERT_FLOAT_EQ(hidden, UiTop::kKeyStripHidden);
    // The icon must change within this call; only the slide of the strip takes time.
    gm().Profile().AddKey(1, "test");
    EXPECT_EQ(FullKeys(top->listImgKeys), 1);
    // The strip is expected in place 1.05 s after the gain and hidden again at 3.15 s (1.05 +
    // 2.1). The tolerance of 0.5 is in units of position.
    game.StepSeconds(1.05f);
    EXPECT_NEAR(top->objKey->anchoredPosition().y, UiTop::kKeyStripShown, 0.5f);
    game.StepSeconds(2.1f);
    EXPECT_NEAR(top->objKey->anchoredPosition().y, UiTop::kKeyStripHidden, 0.5f);
}

TEST_F(LobbyTest, TwoQuickCoinGainsCountOnFromTheValueOnScreen) {
    const int start = gm().Profile().GetGold();
    EXPECT_EQ(top->txtGold->text, std::to_string(start));
    gm().Profile().AddGold(100, "test");
    // Stops in the middle of the count, so the label must lie strictly between the old and the new
    // total. The second gain below then arrives while the first is still counting.
    game.StepSeconds(0.1f);
    const int shown = std::stoi(top->txtGold->text);
    EXPECT_GT(shown, start);
    EXPECT_LT(shown, start + 100);
    EXPECT_GT(top->transCoin->transform().localScale().x, 1.0f) << "the coin pulses";

    // A count begun again from the old total would show less than the last frame did, and the loop
    // below would catch it. The two gains together must end at start + 150.
    gm().Profile().AddGold(50, "test");
    int last = shown;
    // Thirty frames have to be enough for both the count and the pulse to end, since the checks
    // after the loop expect final values.
    for (int frame = 0; frame < 30; ++frame) {
        game.Step();
        const int now = std::stoi(top->txtGold->text);
        EXPECT_GE(now, last) << "never counts back";
        last = now;
    }
    EXPECT_EQ(top->txtGold->text, std::to_string(start + 150));
    EXPECT_EQ(top->TmpCoin(), start + 150);
    EXPECT_FLOAT_EQ(top->transCoin->transform().localScale().x, 1.0f);
}

TEST_F(LobbyTest, GiftTriesEveryHalfSecondUntilAVideoComes) {
    // Read before the click, so that the times of the tries can be measured from the tap.
    const float tapped = drift::Time::time();
    NoAdverts();
    lobby->btnGift->Click();
    ASSERT_NE(WaitingCanvas::Instance(), nullptr);
    EXPECT_TRUE(WaitingCanvas::Instance()->isShow());
    game.StepSeconds(1.2f);
    NoAdverts(false); // a video is ready from 1.2 s on
    game.StepSeconds(1.3f);

    // The game has run 2.5 s by now. Tries at about 0, 0.5 and 1.0 s find nothing, and the one at
    // 1.5 s is the first after the video became ready at 1.2 s. A fifth at 2.0 s would mean that
    // the tries go on after success.
    ASSERT_EQ(ads.size(), 4u) << "at once, then about every half second";
    EXPECT_NEAR(ads.times[3] - tapped, 1.5f, 0.05f);
    EXPECT_EQ(ads.results[0].placement, "video_reward_gift_box");
    EXPECT_EQ(ads.results[3].outcome, AdvertResult::Outcome::Shown);
    // Four requests but one show: a try that finds nothing must not reach the network's list.
    ASSERT_EQ(FullScreenShows().size(), 1u);
    EXPECT_EQ(FullScreenShows()[0].placement, "video_reward_gift_box");
    EXPECT_EQ(game.fakes().analytics().Count("Monetize_no_reward"), 0)
        << "the waiting style asks without the facade's own events";
    EXPECT_FALSE(WaitingCanvas::Instance()->isShow());
    // The dialog may not have been created at all, which counts as not shown, so a null result
    // passes.
    auto* dialog = drift::FindObjectOfType<PopupDialogCanvas>(true);
    EXPECT_TRUE(!dialog || !dialog->isShow()) << "no message when the video comes";

    const int gold = gm().Profile().GetGold();
    network().PayOut();
    EXPECT_TRUE(lobby->btnGift->gameObject().activeSelf()) << "the payout comes at the next frame";
    game.Step();
    EXPECT_FALSE(lobby->btnGift->gameObject().activeSelf()) << "one gift per run";
    EXPECT_FALSE(data().GetTimeLoginOpenGift().empty());
    // The gift can be coins or an item. An item leaves the gold as it was, so a log entry starting
    // the gift's text is accepted instead of a rise in gold.
    EXPECT_TRUE(gm().Profile().GetGold() > gold || drift::Log::Contains("Gift: "));
}

// One way for a tap on the gift to end without a video, with everything the player and the
// analytics should get from it.
struct NoAdvertCase {
    bool offline; // else online with no advert ready
    const char* message;
    // The test looks 0.1 s before this moment and again 0.2 s after it, so the message has to
    // appear between the two.
    float messageAfter; // seconds
    // A range, because a try that falls right at the end of the waiting time may or may not still
    // be made.
    std::size_t minTries, maxTries;
    // Compared with the full list of recorded names, so an extra, repeated or reordered event
    // fails the case.
    std::vector<std::string> events; // the monetisation events, once each
};

// LobbyTest's set-up runs anew for each case, so an offline network in one does not carry over to
// the next.
class GiftWithoutAdvertTest : public LobbyTest,
                              public ::testing::WithParamInterface<NoAdvertCase> {};

TEST_P(GiftWithoutAdvertTest, SaysWhatCameBack) {
    const NoAdvertCase c = GetParam();
    if (c.offline)
        game.fakes().network().reachable = false;
    else
        NoAdverts();
    lobby->btnGift->Click();
    game.StepSeconds(c.messageAfter - 0.1f);
    auto* dialog = drift::FindObjectOfType<PopupDialogCanvas>(true);
    // Offline the message is due at 0.1 s, so no time has been stepped yet and there is nothing to
    // check; the first condition skips it. Online this is 1.9 s after the tap, when no message may
    // be up.
    EXPECT_TRUE(c.messageAfter < 0.2f || !dialog || !dialog->isShow());
    game.StepSeconds(0.3f);
    dialog = PopupDialogCanvas::Instance();
    ASSERT_TRUE(dialog->isShow());
    EXPECT_EQ(dialog->text->text, c.message);
    EXPECT_FALSE(WaitingCanvas::Instance()->isShow());
    // Keeps the game running after the message, so that tries which wrongly continue would push
    // the count over maxTries.
    game.StepSeconds(2);
    // At once, then every half second while the two seconds last.
    EXPECT_GE(ads.size(), c.minTries);
    EXPECT_LE(ads.size(), c.maxTries);
    // With a single try there is no gap to measure and the loop does nothing.
    for (std::size_t i = 1; i < ads.size(); ++i)
        EXPECT_NEAR(ads.times[i] - ads.times[i - 1], 0.5f, 0.05f);
    EXPECT_TRUE(FullScreenShows().empty());
    EXPECT_EQ(game.fakes().analytics().Names(), c.events);
    EXPECT_TRUE(lobby->btnGift->gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Answers, GiftWithoutAdvertTest,
                         ::testing::Values(NoAdvertCase{true,
                                                        "No Internet!",
                                                        0.1f,
                                                        1,
                                                        1,
                                                        {"Monetize_reward_no_internet",
                                                         "Monetize_interstitial_no_internet"}},
                                           NoAdvertCase{false,
                                                        "No Video!",
                                                        2.0f,
                                                        4,
                                                        5,
                                                        {"Monetize_no_reward",
                                                         "Monetize_no_reward_no_interstitial"}}));

TEST_F(LobbyTest, GiftItemIsAFreeSkinElseAFreeHatNeverOneKeptForTheWheel) {
    DataShopSkin shop;
    // Written by hand so that the expected item follows from the rows: skins 0 and 2 carry SPIN,
    // which leaves skin 1. Row 2 shows that SPIN rules an item out even when another way to unlock
    // it is set too.
    shop.listDataShopSkins = {{0, TypeUnlockSkin::SPIN},
                              {1, TypeUnlockSkin::COIN},
                              {2, TypeUnlockSkin::SPIN | TypeUnlockSkin::VIDEO}};
    shop.listDataShopHats = {{3, TypeUnlockSkin::COIN}, {4, TypeUnlockSkin::VIDEO}};

    EXPECT_FALSE(DrawGiftItem(data(), shop, 79)) << "below 80 the gift pays coins";
    for (int i = 0; i < 20; ++i) {
        // The twenty rounds use each roll from 80 to 99 once, and the item must be the same for
        // all of them. Together with the 79 above this pins the limit between coins and items.
        auto item = DrawGiftItem(data(), shop, 80 + i % 20);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->Type, TypeEquipment::SKIN);
        EXPECT_EQ(item->Id, 1) << "the only skin not kept for the wheel";
    }

    // Owning skin 1 leaves no skin to give, and only then are hats considered. Both hats are free,
    // so either may be drawn.
    data().SetUnlockSkin(TypeEquipment::SKIN, 1);
    auto hat = DrawGiftItem(data(), shop, 99);
    ASSERT_TRUE(hat);
    EXPECT_EQ(hat->Type, TypeEquipment::HAT);
    EXPECT_TRUE(hat->Id == 3 || hat->Id == 4);

    data().SetUnlockSkin(TypeEquipment::HAT, 3);
    data().SetUnlockSkin(TypeEquipment::HAT, 4);
    EXPECT_FALSE(DrawGiftItem(data(), shop, 99)) << "nothing free: coins";
}

TEST_F(LobbyTest, GiftRewardPaysCoinsOrOpensTheRewardPopupWithTheUnlockedItem) {
    RewardPopupProbe* popup = InstallRewardPopup();
    int coinGifts = 0;
    // A fixed seed gives the same draws on each run; otherwise the bounds on coinGifts at the end
    // could fail by chance.
    drift::Random::Seed(7);
    data().SetTimeLoginOpenGift(Helper::NowText()); // not the first gift ever
    for (int i = 0; i < 30; ++i) {
        // A gift is due only after the full wait, so without this step OnRewardGift would pay
        // nothing.
        drift::WallClock::Advance(std::chrono::seconds(LobbyGift::kWaitSeconds));
        popup->Show(false);
        const int gold = gm().Profile().GetGold();
        const std::size_t items = popup->inits.size();
        lobby->OnRewardGift(1);
        const int paid = gm().Profile().GetGold() - gold;
        // A new Init entry marks an item and its absence a coin gift. The two exclude each other:
        // an item pays no coins, and coins come to 200 up to 999.
        if (popup->inits.size() > items) {
            const RewardEndGame& item = popup->inits.back();
            EXPECT_EQ(paid, 0);
            EXPECT_EQ(popup->types.back(), TypeDialogReward::LUCKY_WHEEL);
            EXPECT_TRUE(data().GetUnlockSkin(item.Type, item.Id));
            EXPECT_EQ(data().GetIdEquipSkin(item.Type), item.Id) << "unlocked and equipped";
            // Looked up in the game's own shop table, so the SPIN rule is checked on the real rows
            // and not just on the small table of the test before.
            const DataShop* row = data().Tables()->shopSkin.Find(item.Type, item.Id);
            ASSERT_NE(row, nullptr);
            EXPECT_FALSE(HasFlag(row->typeUnlock, TypeUnlockSkin::SPIN));
            EXPECT_FALSE(item.Type == TypeEquipment::SKIN && item.Id == 0)
                << "the starting body is owned from the first run";
        } else {
            ++coinGifts;
            EXPECT_GE(paid, 200);
            EXPECT_LT(paid, 1000);
        }
    }
    // Of thirty gifts 16 to 29 may be coins, so at least one must have been an item.
    EXPECT_GT(coinGifts, 15) << "items are the rarer prize";
    EXPECT_LT(coinGifts, 30);
}

TEST_F(LobbyTest, TheFirstGiftEverIsAFreeItem) {
    RewardPopupProbe* popup = InstallRewardPopup();
    // The check on the precondition matters: on a later gift an item would depend on the draw. No
    // random seed is set here because the first gift must not need one.
    ASSERT_TRUE(lobby->isFistOpen);
    lobby->OnRewardGift(1);
    ASSERT_EQ(popup->inits.size(), 1u);
    EXPECT_EQ(popup->inits[0].Type, TypeEquipment::SKIN) << "a skin first, when one is free";
    EXPECT_FALSE(lobby->isFistOpen);
}

TEST_F(LobbyTest, AGiftComesOnceEveryTenMinutesHoweverFastTheTapsOrTheRelaunches) {
    drift::WallClock::Set(drift::WallClock::Now());
    // Three taps within the video's one second: one request, one gift.
    for (int tap = 0; tap < 3; ++tap) {
        lobby->btnGift->Click();
        game.StepSeconds(0.2f);
    }
    ASSERT_EQ(FullScreenShows().size(), 1u) << "taps during the request are ignored";
    const int gold = gm().Profile().GetGold();
    // No probe is installed here, so an item gift opens the real popup. Noting whether it was open
    // before keeps an older popup from passing for the gift.
    const bool hadPopup = ui->PopupRewardEndGame->IsShow();
    network().PayOut();
    network().PayOut(); // the same video reported twice
    game.Step();
    const int paid = gm().Profile().GetGold() - gold;
    EXPECT_TRUE(paid > 0 || (!hadPopup && ui->PopupRewardEndGame->IsShow())) << "one gift";
    EXPECT_LT(paid, 1000) << "paid once";
    EXPECT_FALSE(lobby->btnGift->gameObject().activeSelf());

    // A new lobby (as after a relaunch) keeps the gift away until ten minutes have passed.
    lobby->Show(false);
    lobby->Show(true);
    EXPECT_FALSE(lobby->btnGift->gameObject().activeSelf());
    // Calls the payout directly, as a late video would. Hiding the button is not enough; the
    // waiting time has to be checked when the reward is paid as well.
    lobby->OnRewardGift(1);
    EXPECT_EQ(gm().Profile().GetGold() - gold, paid)
        << "a payout before the gift is due pays nothing";
    // One second short of the wait the button must stay away, and the last second must bring it
    // back. Each advance is followed by a frame in which the lobby can notice the new time,
    // without another Show.
    drift::WallClock::Advance(std::chrono::seconds(LobbyGift::kWaitSeconds - 1));
    game.Step();
    EXPECT_FALSE(lobby->btnGift->gameObject().activeSelf());
    drift::WallClock::Advance(std::chrono::seconds(1));
    game.Step();
    EXPECT_TRUE(lobby->btnGift->gameObject().activeSelf()) << "back in the same lobby";
}

TEST_F(LobbyTest, DialogClosesAndLobbyButtonsPlayTheButtonSound) {
    SoundManager* sound = SoundManager::Instance();
    // The sound manager may not have been created in this run; after its template is registered,
    // Instance() can supply one.
    if (!sound) {
        SoundManager::RegisterTemplate();
        sound = SoundManager::Instance();
    }
    ASSERT_NE(sound, nullptr);
    game.StepSeconds(1);
    // Counts the sounds playing at this moment, not all those since the start, so a check for a
    // new click needs silence first.
    auto clicks = [&] { return sound->fxSound->oneShotsPlaying(); };
    // Gives false if sounds are still playing at the limit. The asserts then stop the test, so an
    // old click cannot be taken for a new one.
    auto quiet = [&] { return game.StepUntil([&] { return clicks() == 0; }, 120); };
    ASSERT_TRUE(quiet());

    // Created hidden, and a dialog that was never shown makes no sound, even when closed.
    PopupDialogCanvas* dialog = PopupDialogCanvas::Instance();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(clicks(), 0);
    dialog->Hide();
    EXPECT_EQ(clicks(), 0);
    dialog->Show("No Video!");
    EXPECT_EQ(clicks(), 0);
    dialog->btnClose->Click();
    EXPECT_GT(clicks(), 0);
    ASSERT_TRUE(quiet());
    dialog->Hide();
    EXPECT_EQ(clicks(), 0) << "closing it again is silent";

    for (drift::Button* button : {lobby->btnLuckySpin.get(), lobby->btnSkin.get(),
                                  lobby->btnSetting.get(), top->btnSelectLevel.get()}) {
        // Names the button in a failure message, since the same checks run for all four.
        SCOPED_TRACE(button->gameObject().name());
        ASSERT_TRUE(quiet());
        button->Click();
        EXPECT_GT(clicks(), 0);
    }
    ASSERT_TRUE(quiet());
    lobby->btnGift->Click();
    EXPECT_EQ(clicks(), 0) << "the gift plays no button sound";
}

} // namespace

namespace {

// A level's note shows on the lobby's card; a level without one hides the card.
TEST(LobbyNote, ShowsTheNoteOfTheLevelLoaded) {
    drift::test::HarnessOptions options;
    // Both levels share this board, so they differ only in name and note. The leading newline
    // leaves an empty line between the header and the rows.
    const std::string board = "\n#####\n#@.E#\n#####\n";
    options.levels = {{"a.lvl", "name: A\nnote: Buttons hold gates open.\n" + board},
                      {"b.lvl", "name: B\n" + board}};
    GameHarness game(options);
    ASSERT_TRUE(game.WaitForLobby());
    UiMainLobby* lobby = UiController::Main()->UiMainLobby.get();
    EXPECT_TRUE(lobby->objNote->activeInHierarchy());
    EXPECT_EQ(lobby->txtNote->text, "Buttons hold gates open.");

    // Moves from the level with a note to the one without. The lobby pointer taken earlier is used
    // again, so the same screen has to update its card and not keep the old note.
    game.gameManager()->LoadNextLevel();
    ASSERT_TRUE(game.WaitForLobby());
    EXPECT_FALSE(lobby->objNote->activeSelf());
}

} // namespace
