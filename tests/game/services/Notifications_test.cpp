// The two reminders: channels at the first start, the open-app reminder 24 hours on, the
// lucky-wheel reminder moved by a later spin, removed once delivered, and texts from the table.
#include "engine/core/Clock.h"
#include "game/core/GameEvents.h"
#include "game/services/NotificationManager.h"
#include "game/ui/UiController.h"
#include "game/ui/UiMainLobby.h"
#include "game/ui/shop/LuckyWheel.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace {

using drift::platform::NotificationStatus;
using drift::test::GameHarness;
using namespace std::chrono_literals;

// Checks when the game schedules, moves and removes its two reminders, by reading what a fake
// notification service recorded. The fixture pins the wall clock, runs the started game for two
// frames and hands each test the live manager; the tests then call it directly or spin the real
// wheel, and compare identifiers, counters and fire times. Start-up has already sent the open-app
// reminder, so the service's send count stands at one before a test begins. The clock override is
// shared state and is undone after each test.
class NotificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Pins the clock at the present moment, so that the exact `Now() + 24h` comparisons hold
        // however long the frames take.
        drift::WallClock::Set(drift::WallClock::Now());
        game.Step(2);
        manager = NotificationManager::Instance();
        // A fatal failure in SetUp keeps the test body from running, so the bodies may use
        // `manager` without a check.
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override { drift::WallClock::UseSystem(); }
    drift::platform::FakeNotifications& service() { return game.fakes().notifications(); }
    static bool Contains(const std::vector<std::string>& list, const std::string& s) {
        return std::find(list.begin(), list.end(), s) != list.end();
    }

    GameHarness game;
    NotificationManager* manager = nullptr;
};

TEST_F(NotificationTest, TheFirstStartRegistersBothChannelsAndSchedulesTheOpenAppReminder) {
    ASSERT_EQ(service().channels.size(), 2u);
    EXPECT_EQ(service().channels[0].id, "channel_lucky");
    EXPECT_EQ(service().channels[0].name, "Spin Channel");
    EXPECT_EQ(service().channels[0].description, "Spin notifications");
    EXPECT_EQ(service().channels[1].id, "channel_open_app");
    EXPECT_EQ(service().channels[1].name, "Open App Channel");
    EXPECT_EQ(service().channels[1].description, "Open App notifications");
    for (const auto& channel : service().channels)
        EXPECT_EQ(channel.importance, 3);

    ASSERT_EQ(service().reminders.size(), 1u);
    const auto& [id, reminder] = *service().reminders.begin();
    EXPECT_EQ(manager->identifierOpenApp, id);
    EXPECT_EQ(reminder.channelId, "channel_open_app");
    EXPECT_EQ(reminder.notification.fireTime, drift::WallClock::Now() + 24h);
    EXPECT_EQ(reminder.notification.smallIcon, "icon_small");
    EXPECT_EQ(reminder.notification.largeIcon, "icon_large");
    // The reminder takes its title and text from lists, so the test asks for membership and not
    // for one fixed string.
    const DataNoti& texts = *manager->data.Get(TypeNoti::Open_App);
    EXPECT_TRUE(Contains(texts.ListTitles, reminder.notification.title));
    EXPECT_TRUE(Contains(texts.ListContents, reminder.notification.text));
}

TEST_F(NotificationTest, ASecondSpinMovesTheOneWheelReminderToADayAfterIt) {
    manager->SendNotiLuckyWheel();
    const int id = manager->identifierSpin;
    ASSERT_GT(id, 0);
    // If the first spin is at T, its reminder is due at T+24h; the spin seven hours later must
    // move it to T+31h under the same identifier.
    drift::WallClock::Advance(std::chrono::duration_cast<std::chrono::seconds>(7h));
    manager->SendNotiLuckyWheel();
    EXPECT_EQ(manager->identifierSpin, id);
    EXPECT_EQ(service().sends, 2) << "the open-app reminder and one wheel reminder";
    EXPECT_EQ(service().updates, 1);
    const auto& reminder = service().reminders.at(id);
    EXPECT_EQ(reminder.channelId, "channel_lucky");
    EXPECT_EQ(reminder.notification.fireTime, drift::WallClock::Now() + 24h);
    const DataNoti& texts = *manager->data.Get(TypeNoti::Spin);
    EXPECT_TRUE(Contains(texts.ListTitles, reminder.notification.title));
}

TEST_F(NotificationTest, ADeliveredWheelReminderIsRemovedAndTheNextSpinSchedulesOneAgain) {
    manager->SendNotiLuckyWheel();
    const int id = manager->identifierSpin;
    // A delivered reminder can't be moved, so the next spin only removes it, and it takes one more
    // spin to schedule a fresh one under a new identifier.
    service().SetStatus(id, NotificationStatus::Delivered);
    manager->SendNotiLuckyWheel();
    EXPECT_EQ(service().cancels, 1);
    EXPECT_EQ(service().reminders.count(id), 0u);
    EXPECT_EQ(service().sends, 2) << "nothing new scheduled by that spin";
    manager->SendNotiLuckyWheel();
    EXPECT_EQ(service().sends, 3);
    EXPECT_NE(manager->identifierSpin, id);
}

TEST_F(NotificationTest, AnUnavailableServiceSchedulesNothing) {
    // Set after start-up, so the single send counted below is the open-app reminder, and the
    // identifier keeps its initial 0.
    service().unavailable = true;
    manager->SendNotiLuckyWheel();
    EXPECT_EQ(manager->identifierSpin, 0);
    EXPECT_EQ(service().sends, 1);
}

// The real wheel: its free spin schedules the wheel's reminder; a spin paid by a video does not.
TEST_F(NotificationTest, TheLuckyWheelsFreeSpinSchedulesTheWheelReminder) {
    ASSERT_TRUE(game.WaitForLobby());
    GameEvents::Current()->wheelSpun.Raise({.isFree = false});
    EXPECT_EQ(manager->identifierSpin, 0);
    auto* wheel = dynamic_cast<LuckyWheel*>(UiController::Main()->LuckeyWheel.get());
    ASSERT_NE(wheel, nullptr);
    // The wheel is opened through its lobby button, and one frame passes before the test expects
    // it to be showing and clicks the free spin.
    UiController::Main()->UiMainLobby->btnLuckySpin->Click();
    game.Step();
    ASSERT_TRUE(wheel->IsShow());
    wheel->btnFreeSpin->Click();
    ASSERT_GT(manager->identifierSpin, 0);
    const auto& reminder = service().reminders.at(manager->identifierSpin);
    EXPECT_EQ(reminder.channelId, "channel_lucky");
    EXPECT_EQ(reminder.notification.fireTime, drift::WallClock::Now() + 24h);
}

} // namespace
