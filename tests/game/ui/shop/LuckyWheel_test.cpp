// The lucky wheel in the running game, on the shipped wheel table and the game's wall clock:
// the uniform slot, where the wheel stops and what it pays, the free spin and its 7-hour wait,
// the daily video spins, the milestones, and a clock set backwards.
#include "support/GameHarness.h"

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameEvents.h"
#include "game/core/GameManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/ui/PopupRewardEndGame.h"
#include "game/ui/UiController.h"
#include "game/ui/UiMainLobby.h"
#include "game/ui/shop/LuckyWheel.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <ctime>

using drift::test::GameHarness;
using namespace std::chrono_literals;

namespace {

// Noon of a day in the middle of a month, local time: whole hours and days from it stay clear of
// midnight.
drift::WallClock::time_point Noon() {
    // Months count from 0, so 4 is May, and years count from 1900. The -1 leaves it to mktime to
    // work out whether daylight saving applies, which keeps the result at noon in any local zone.
    std::tm local{};
    local.tm_year = 2031 - 1900;
    local.tm_mon = 4;
    local.tm_mday = 14;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

// The slots of the shipped table: 0 100 coins, 1 HAT 3 (300 instead), 2 200 coins, 3 SKIN 2,
// 4 50 coins, 5 PET 3, 6 500 coins, 7 HAT 9.
class WheelTest : public ::testing::Test {
protected:
    GameHarness game;
    LuckyWheel* wheel = nullptr;

    // The clock is set before the lobby comes up, so the wheel's first look at the time already
    // sees noon. A failed ASSERT in here makes gtest skip the test body, so the tests use `wheel`
    // without checking it.
    void SetUp() override {
        drift::WallClock::Set(Noon());
        ASSERT_TRUE(game.WaitForLobby());
        wheel = dynamic_cast<LuckyWheel*>(UiController::Main()->LuckeyWheel.get());
        ASSERT_NE(wheel, nullptr);
    }
    PlayerDataManager& data() { return *game.gameManager()->GetPlayerDataManager(); }
    // Goes through the lobby's own button, so the lobby has to be in front. A failed ASSERT leaves
    // only this helper; the calling test runs on.
    void Open() {
        UiController::Main()->UiMainLobby->btnLuckySpin->Click();
        game.Step();
        ASSERT_TRUE(wheel->IsShow());
    }
    void Close() {
        wheel->OnBackPressed();
        game.Step();
    }
    // The wall clock and the game move on together.
    void Pass(std::chrono::seconds seconds) {
        // The wall clock jumps by the whole span first and the frames follow, so each of those
        // frames already sees the later time. Tests that want time to go by with nothing running
        // call Advance alone.
        drift::WallClock::Advance(seconds);
        game.StepSeconds(static_cast<float>(seconds.count()));
    }
    void WaitForTheWheel() {
        // Four seconds outlast a whole turn, while a check at 1 s still finds the wheel moving.
        Pass(4s);
        ASSERT_FALSE(wheel->IsSpinning());
    }
    // Makes the next draw land on `slot`.
    static void NextSlot(int slot) {
        // Tries seeds until one gives `slot` as its first draw, then seeds again because the trial
        // used that draw up. The spin must therefore be the next thing to draw: call this right
        // before StartRotateWheel. A slot outside the wheel would keep the loop going for ever.
        for (std::uint64_t seed = 1;; ++seed) {
            drift::Random::Seed(seed);
            if (drift::Random::Range(0, LuckyWheel::NUMBER_PIECE_OF_WHEEL) == slot) {
                drift::Random::Seed(seed);
                return;
            }
        }
    }
    bool FreeTappable() const { return wheel->btnFreeSpin->interactable; }
    bool VideoTappable() const { return wheel->btnVideoSpin->interactable; }
    bool ClockShown() const { return wheel->objClockFreeSpin->activeSelf(); }
    std::string Clock() const { return wheel->txtClockFreeSpin->text; }
    // The reward popup when it shows a prize, else null.
    PopupRewardEndGame* Prize() const {
        auto* popup =
            dynamic_cast<PopupRewardEndGame*>(UiController::Main()->PopupRewardEndGame.get());
        return popup && popup->IsShow() ? popup : nullptr;
    }
    // Does nothing but step one frame when no prize is up, so it can follow a spin whatever that
    // spin paid.
    void ClaimPrize() {
        if (PopupRewardEndGame* popup = Prize()) popup->OnClickBtnClaim();
        game.Step();
    }
    void VideoSpin() {
        wheel->btnVideoSpin->Click();
        ASSERT_TRUE(game.StepUntil(
            [&] {
                // The emptiness check has to come first, since back() on an empty list is
                // undefined.
                return !game.fakes().ads().shows.empty() &&
                       game.fakes().ads().shows.back().placement == LuckyWheel::kVideoPlacement;
            },
            120));
        // Without this the next VideoSpin would find the old show still last in the list and pay
        // out before its own video was up.
        game.fakes().ads().shows.clear();
        game.fakes().ads().PayOut();
        game.Step(2);
        ASSERT_TRUE(wheel->IsSpinning());
        WaitForTheWheel();
    }
};

TEST(LuckyWheelTable, SlotsAreDrawnUniformly) {
    // Chi-square of 8000 draws over the 8 slots, for a few seeds: with 7 degrees of freedom a
    // fair draw stays under 24.3 but once in a thousand runs.
    DataLuckyWheel table;
    // Only the number of rows matters to the draw, so eight default rewards will do.
    table.ListDataRewrds.resize(8);
    // Fixed seeds make each run draw the same numbers, so the result does not change from run to
    // run.
    for (std::uint64_t seed : {1u, 20u, 300u}) {
        drift::Random::Seed(seed);
        std::array<int, 8> counts{};
        const int draws = 8000;
        for (int i = 0; i < draws; ++i) {
            const int slot = table.GetIdLuckyWheel();
            ASSERT_GE(slot, 0);
            // These bounds also guard the index into `counts` on the next line.
            ASSERT_LT(slot, 8);
            ++counts[static_cast<std::size_t>(slot)];
        }
        // Each slot is expected 1000 times. A slot drawn 1050 times adds 50 * 50 / 1000 = 2.5 to
        // the sum.
        double chi = 0;
        for (int n : counts)
            chi += (n - draws / 8.0) * (n - draws / 8.0) / (draws / 8.0);
        EXPECT_LT(chi, 24.3) << "seed " << seed;
    }
}

TEST_F(WheelTest, EverySpinStopsWithItsSlotUnderThePointerAndPaysThatSlot) {
    // An id of -1 marks a slot that pays coins, and its `item` is then ignored. Slots that pay an
    // item have 0 coins, so the gold check holds for both kinds.
    struct Case {
        int slot, coins;
        TypeEquipment item;
        int id;
    };
    Open();
    const drift::Vec2 hub =
        wheel->wheel->GetComponent<drift::RectTransform>()->CanvasBounds().center();
    for (const Case& c : {Case{2, 200, TypeEquipment::HAT, -1}, Case{5, 0, TypeEquipment::PET, 3},
                          Case{0, 100, TypeEquipment::HAT, -1}, Case{7, 0, TypeEquipment::HAT, 9},
                          Case{4, 50, TypeEquipment::HAT, -1}}) {
        SCOPED_TRACE(c.slot);
        const int gold = data().GetGold();
        NextSlot(c.slot);
        // Starting the spin directly goes round both buttons, so neither the 7-hour wait nor a
        // video stands between the cases.
        wheel->StartRotateWheel(false);
        // The slot is settled when the spin starts; the turning only leads up to it.
        EXPECT_EQ(wheel->slotWheel, c.slot);
        Pass(1s);
        EXPECT_EQ(data().GetGold(), gold) << "nothing is paid while it turns";
        WaitForTheWheel();
        // The angle may hold several full turns, and fmod keeps the sign: -405 becomes -45, then
        // 315, which is slot 7.
        float angle = std::fmod(wheel->wheel->transform().localEulerAngles().z, 360.0f);
        if (angle < 0) angle += 360;
        // Eight slots share 360 degrees, 45 each, so slot 5 stops at 225.
        EXPECT_NEAR(angle, 45.0f * c.slot, 0.01f);
        // The slot's display is straight above the hub, under the pointer, and upright.
        const auto* display = wheel->listItemRewards[static_cast<std::size_t>(c.slot)]
                                  ->GetComponent<drift::RectTransform>();
        const drift::Vec2 at = display->CanvasBounds().center();
        EXPECT_NEAR(at.x, hub.x, 1.0f);
        EXPECT_GT(at.y, hub.y + 200);
        EXPECT_NEAR(wheel->listItemRewards[static_cast<std::size_t>(c.slot)]
                        ->iconReward->transform()
                        .eulerAngles()
                        .z,
                    0, 0.01f);
        // However the wheel stands, every count reads under its own picture.
        for (const auto& other : wheel->listItemRewards) {
            const drift::Vec2 icon = other->iconReward->GetComponent<drift::RectTransform>()
                                         ->CanvasBounds()
                                         .center();
            const drift::Vec2 count = other->txtNumberCoin->GetComponent<drift::RectTransform>()
                                          ->CanvasBounds()
                                          .center();
            EXPECT_NEAR(count.x, icon.x, 1.0f);
            EXPECT_LT(count.y, icon.y - 50);
        }
        // Gold and items are checked before ClaimPrize, so the pay must already be in when the
        // wheel stops and cannot depend on the claim.
        EXPECT_EQ(data().GetGold(), gold + c.coins);
        if (c.id >= 0) {
            EXPECT_TRUE(data().GetUnlockSkin(c.item, c.id));
            EXPECT_EQ(data().GetIdEquipSkin(c.item), c.id) << "won is worn";
        }
        ClaimPrize();
    }
}

TEST_F(WheelTest, TheFreeSpinComesBackSevenHoursAfterTheLastWithACountdown) {
    Open();
    EXPECT_TRUE(FreeTappable());
    EXPECT_FALSE(ClockShown());
    wheel->btnFreeSpin->Click();
    EXPECT_TRUE(wheel->IsSpinning());
    EXPECT_FALSE(FreeTappable());
    EXPECT_FALSE(VideoTappable()) << "no second spin while the wheel turns";
    game.PressKey(drift::Key::Back);
    EXPECT_TRUE(wheel->IsShow()) << "nor a way out before it pays";
    WaitForTheWheel();
    EXPECT_TRUE(ClockShown());
    // Four seconds into the wait, 6 h 59 min 56 s are left; the seconds are dropped, not rounded.
    EXPECT_EQ(Clock(), "06H 59M");
    EXPECT_FALSE(FreeTappable());
    // A free spin counts towards this total too, the same one the milestones are measured by.
    EXPECT_EQ(data().GetNumberWatchVideoSpin(), 1);
    EXPECT_EQ(data().GetNumberWatchDailyVideo(), 3) << "a free spin takes no video spin";

    Pass(2min);
    EXPECT_EQ(Clock(), "06H 57M") << "it counts down while shown";
    game.PressKey(drift::Key::Back);
    EXPECT_FALSE(wheel->IsShow());
    // With the 4 s and the 2 min already gone, 7 min 56 s of the wait are left. No frames run, so
    // the popup has to work the time out afresh when it opens.
    drift::WallClock::Advance(6h + 50min);
    Open();
    EXPECT_FALSE(FreeTappable());
    EXPECT_EQ(Clock(), "00H 07M");
    // This ends the wait by 4 s with the popup open, so the button must come back without a
    // reopening.
    Pass(8min);
    EXPECT_TRUE(FreeTappable());
    EXPECT_FALSE(ClockShown());
    Close();
    Open();
    EXPECT_TRUE(FreeTappable()) << "and so on reopening";
}

TEST_F(WheelTest, TheLobbyBadgeShowsWhileAFreeSpinIsReady) {
    drift::GameObject* badge = UiController::Main()
                                   ->UiMainLobby->btnLuckySpin->GetComponent<LuckyWheelBadge>()
                                   ->badge.get();
    game.Step();
    EXPECT_TRUE(badge->activeSelf()) << "the first free spin";
    Open();
    wheel->btnFreeSpin->Click();
    WaitForTheWheel();
    Close();
    Pass(2s);
    EXPECT_FALSE(badge->activeSelf());
    drift::WallClock::Advance(7h);
    // The clock has jumped but the badge needs frames to notice it; a little over a second must be
    // enough.
    game.StepSeconds(1.1f);
    EXPECT_TRUE(badge->activeSelf());
}

TEST_F(WheelTest, AClockSetBackNeitherGivesSpinsNorLocksTheWheel) {
    Open();
    wheel->btnFreeSpin->Click();
    WaitForTheWheel();
    VideoSpin();
    EXPECT_EQ(data().GetNumberWatchDailyVideo(), 2);
    Close();

    // The player sets the clock back two days.
    drift::WallClock::Advance(-48h);
    Open();
    EXPECT_FALSE(FreeTappable());
    EXPECT_EQ(Clock(), "07H 00M") << "the wait starts again, never longer than 7 hours";
    EXPECT_EQ(data().GetNumberWatchDailyVideo(), 2) << "no refill for a day gone back to";
    Close();
    drift::WallClock::Advance(7h);
    Open();
    EXPECT_TRUE(FreeTappable());
    Close();
    // The clock now stands at 19:00 on the day before the spins were made. A refill on this date
    // is only possible if the opening after the set-back also moved the remembered day back.
    drift::WallClock::Advance(24h);
    Open();
    EXPECT_EQ(data().GetNumberWatchDailyVideo(), 3) << "the next day refills as usual";
}

TEST_F(WheelTest, VideoSpinsRunOutForTheDayAndComeBackTheNext) {
    Open();
    EXPECT_EQ(wheel->txtNumberDaily->text, "3 LEFT TODAY");
    for (int left : {2, 1, 0}) {
        VideoSpin();
        EXPECT_EQ(data().GetNumberWatchDailyVideo(), left);
        EXPECT_EQ(VideoTappable(), left > 0);
        ClaimPrize();
    }
    EXPECT_EQ(wheel->txtNumberDaily->text, "0 LEFT TODAY");
    Close();
    // Three spins of 4 s have passed since noon, so this is 23:59:12, and the 2 min further down
    // lead to 00:01:12 of the next day.
    drift::WallClock::Advance(11h + 59min); // still today, just before midnight
    Open();
    EXPECT_FALSE(VideoTappable());
    Close();
    drift::WallClock::Advance(2min);
    Open();
    EXPECT_TRUE(VideoTappable());
    EXPECT_EQ(data().GetNumberWatchDailyVideo(), 3);

    // No video: nothing spins and nothing is used.
    game.fakes().ads().SetReady(drift::platform::AdFormat::Rewarded, false);
    game.fakes().ads().SetReady(drift::platform::AdFormat::Interstitial, false);
    wheel->btnVideoSpin->Click();
    game.StepSeconds(2.2f);
    EXPECT_FALSE(wheel->IsSpinning());
    EXPECT_EQ(data().GetNumberWatchDailyVideo(), 3);
}

TEST_F(WheelTest, AMilestoneIsGivenOnceWhenTheSpinsReachIt) {
    std::vector<Purchase> given;
    // Keeps only the milestone's own item, so that nothing else won on the wheel can blur the
    // count.
    GameEvents::Current()->purchase.Subscribe(*wheel, [&](const Purchase& p) {
        if (p.type == TypeEquipment::HAT && p.id == 7) given.push_back(p);
    });
    // Starting from three puts the next two spins on either side of the milestone at five.
    data().SetNumberWatchVideoSpin(3);
    Open();
    EXPECT_EQ(wheel->listItemFreeSpin[0]->txtNumberSpin->text, "5");
    EXPECT_EQ(wheel->listItemFreeSpin[0]->imgBg->sprite, "art/ui/milestone.svg");
    // Slot 0 pays coins, so an item that turns up in this test can only come from the milestone.
    NextSlot(0);
    wheel->StartRotateWheel(false);
    WaitForTheWheel();
    EXPECT_FALSE(data().GetUnlockSkin(TypeEquipment::HAT, 7)) << "four spins";
    NextSlot(0);
    wheel->StartRotateWheel(false);
    WaitForTheWheel();
    EXPECT_TRUE(data().GetUnlockSkin(TypeEquipment::HAT, 7)) << "the fifth gives it";
    // The fifth spin also paid its 100 coins, yet the popup presents the milestone's item.
    ASSERT_NE(Prize(), nullptr);
    EXPECT_EQ(Prize()->_reward.Type, TypeEquipment::HAT);
    EXPECT_EQ(Prize()->_reward.Id, 7);
    EXPECT_EQ(Prize()->type(), TypeDialogReward::LUCKY_WHEEL);
    EXPECT_EQ(wheel->listItemFreeSpin[0]->imgBg->sprite, "art/ui/milestone_done.svg");
    ClaimPrize();
    // The sixth spin and the reopening are the two occasions on which a milestone already passed
    // might be given again.
    NextSlot(0);
    wheel->StartRotateWheel(false);
    WaitForTheWheel();
    Close();
    Open();
    EXPECT_EQ(given.size(), 1u);
    EXPECT_EQ(Prize(), nullptr);
    // The bar: six spins of twenty.
    EXPECT_FLOAT_EQ(wheel->imgBarProcessWatchVideo->fillAmount, 6.0f / 20);
    EXPECT_EQ(wheel->txtNumberWatchVideo->text, "6");
}

TEST_F(WheelTest, AnItemAlreadyOwnedPaysItsCoinsInstead) {
    // Both are owned before the wheel opens, so the displays have to show coins from the start.
    // Slot 1 has a coin picture of its own, while slot 3 uses the common one.
    data().SetUnlockSkin(TypeEquipment::HAT, 3);  // slot 1
    data().SetUnlockSkin(TypeEquipment::SKIN, 2); // slot 3
    Open();
    const DataTexture& icons = *data().dataTexture;
    EXPECT_EQ(wheel->listItemRewards[1]->iconReward->sprite, icons.IconCoinLuckyWheel);
    EXPECT_EQ(wheel->listItemRewards[1]->txtNumberCoin->text, "300");
    EXPECT_EQ(wheel->listItemRewards[3]->iconReward->sprite, icons.IconCoin);
    // PET 3 is not owned: its slot keeps the item's picture and hides the count.
    EXPECT_EQ(wheel->listItemRewards[5]->iconReward->sprite, icons.GetIconPet(3));
    EXPECT_FALSE(wheel->listItemRewards[5]->txtNumberCoin->gameObject().activeSelf());

    const int gold = data().GetGold();
    NextSlot(1);
    wheel->StartRotateWheel(false);
    WaitForTheWheel();
    EXPECT_EQ(data().GetGold(), gold + 300);
    ASSERT_NE(Prize(), nullptr) << "the coins are shown as the prize";
    EXPECT_EQ(Prize()->imgIcon->sprite, icons.IconCoin);
    EXPECT_EQ(Prize()->txtTitle->text, "REWARD!");
}

} // namespace
