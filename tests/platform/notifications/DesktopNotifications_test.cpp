// The desktop reminders: kept across runs in the data folder, shown once when due while the game
// runs, marked delivered without a show when they fell due while it was closed, and a damaged
// schedule kept aside.
#include "platform/notifications/DesktopNotifications.h"

#include "engine/core/Clock.h"
#include "support/ScratchFolder.h"
#include "support/ServicePump.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <unistd.h>

namespace {

using namespace drift::platform;
using namespace std::chrono_literals;
using drift::WallClock;
using drift::test::ServicePump;

class DesktopNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override { WallClock::Set(WallClock::Now()); }
    void TearDown() override { WallClock::UseSystem(); }
    std::unique_ptr<INotifications> Make() {
        DesktopNotificationsOptions options;
        options.file = folder / "reminders.json";
        options.checkSeconds = 0.05;
        options.show = [this](const Notification& n, const std::string& channel) {
            std::lock_guard lock(mutex);
            shown.push_back(n.title + " on " + channel);
            return true;
        };
        auto service = MakeDesktopNotifications(pump.mainThread, options);
        service->RegisterChannel({"channel_lucky", "Spin Channel", "Spin notifications", 3});
        return service;
    }
    static Notification Reminder(const char* title, std::chrono::seconds in) {
        return {title, "text", "icon_small", "icon_large", WallClock::Now() + in};
    }
    std::vector<std::string> Shown() {
        std::lock_guard lock(mutex);
        return shown;
    }

    drift::test::ScratchFolder scratch{"drift-reminders"};
    const std::filesystem::path& folder = scratch.path();
    ServicePump pump;
    std::mutex mutex;
    std::vector<std::string> shown;
};

TEST_F(DesktopNotificationsTest, AReminderIsKeptAcrossRunsAndShownOnceWhenDue) {
    int id = 0;
    {
        auto service = Make();
        id = service->Send(Reminder("Spin!", 24h), "channel_lucky");
        EXPECT_EQ(service->Status(id), NotificationStatus::Scheduled);
    }
    auto service = Make();
    EXPECT_EQ(service->Status(id), NotificationStatus::Scheduled) << "read back from the file";
    EXPECT_GT(service->Send(Reminder("Other", 48h), "channel_lucky"), id) << "ids go on";
    pump.Settle(5);
    EXPECT_TRUE(Shown().empty());

    WallClock::Advance(std::chrono::duration_cast<std::chrono::seconds>(24h + 1s));
    ASSERT_TRUE(pump.Until([&] { return !Shown().empty(); }));
    pump.Settle(5);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Spin! on channel_lucky"});
    EXPECT_EQ(service->Status(id), NotificationStatus::Delivered);
    service->Cancel(id);
    EXPECT_EQ(service->Status(id), NotificationStatus::Unknown);
}

TEST_F(DesktopNotificationsTest, AnUpdateMovesTheFireTime) {
    auto service = Make();
    const int id = service->Send(Reminder("Spin!", 1h), "channel_lucky");
    service->Update(id, Reminder("Spin again!", 24h), "channel_lucky");
    WallClock::Advance(std::chrono::duration_cast<std::chrono::seconds>(2h));
    pump.Settle(5);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(service->Status(id), NotificationStatus::Scheduled);
}

TEST_F(DesktopNotificationsTest, AReminderDueWhileTheGameWasClosedIsDeliveredWithoutAShow) {
    int id = 0;
    {
        auto service = Make();
        id = service->Send(Reminder("Spin!", 24h), "channel_lucky");
    }
    WallClock::Advance(std::chrono::duration_cast<std::chrono::seconds>(25h));
    auto service = Make();
    pump.Settle(5);
    EXPECT_EQ(service->Status(id), NotificationStatus::Delivered);
    EXPECT_TRUE(Shown().empty());
}

// Cut short, or numbers that would overflow an id or a time once read.
TEST_F(DesktopNotificationsTest, ADamagedScheduleIsKeptAsideAndNothingIsKnown) {
    const auto schedule = [](const std::string& nextId, const std::string& id,
                             const std::string& fireTime) {
        return R"({"next_id": )" + nextId + R"(, "channels": [], "reminders": [{"id": )" + id +
               R"(, "channel": "channel_lucky", "title": "Spin!", "text": "t",
                 "small_icon": "icon_small", "large_icon": "icon_large",
                 "fire_time": )" +
               fireTime + R"(, "delivered": false}]})";
    };
    const std::string soon = std::to_string(
        std::chrono::duration_cast<std::chrono::seconds>((WallClock::Now() + 1h).time_since_epoch())
            .count());
    for (const std::string& text :
         {std::string(R"({"next_id": 3, "reminders": [)"), schedule("2", "1", "9e18"),
          schedule("2", "1", "9000000000000000000"), schedule("2147483647", "1", soon),
          schedule("2", "2147483647", soon), schedule("1e300", "1", soon)}) {
        SCOPED_TRACE(text);
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            std::filesystem::remove(entry.path());
        std::ofstream(folder / "reminders.json") << text;
        auto service = Make();
        EXPECT_EQ(service->Status(1), NotificationStatus::Unknown);
        EXPECT_EQ(service->Send(Reminder("Spin!", 24h), "channel_lucky"), 1);
        EXPECT_TRUE(scratch.HoldsKeptAside());
    }
    // The same schedule with sound numbers is read.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::remove(entry.path());
    std::ofstream(folder / "reminders.json") << schedule("2", "1", soon);
    EXPECT_EQ(Make()->Status(1), NotificationStatus::Scheduled);
    EXPECT_FALSE(scratch.HoldsKeptAside());
}

TEST(Libnotify, WithoutANotificationServerTheReminderIsNotShownAndSaysWhy) {
    const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string before = saved ? saved : "";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/drift-test-bus", 1);
    std::string error;
    EXPECT_FALSE(ShowWithLibnotify({"Title", "Text", "", "", {}}, error));
    EXPECT_FALSE(error.empty());
    if (saved)
        ::setenv("DBUS_SESSION_BUS_ADDRESS", before.c_str(), 1);
    else
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

} // namespace
