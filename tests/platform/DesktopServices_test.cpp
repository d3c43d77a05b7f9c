// The desktop implementations: what each one does on this machine.
#include "platform/DesktopServices.h"

#include "engine/core/Clock.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/ui/Application.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

using namespace drift::platform;

namespace {

// Runs the desktop services through their interfaces: each test builds its own Services from
// "name=value" overrides, calls one or more of them and compares the result with what the settings
// ask for. Calls that answer through a callback bind it to the fixture's owner, and the answer is
// looked at after mainThread->Deliver, so the order is ask, deliver, check. The log, the wall
// clock and the data folder are shared by the whole program, which is why the fixture and single
// tests reset them.
class DesktopServicesTest : public ::testing::Test {
protected:
    // The services keep their files (event log, remote cache, reminders) in a scratch folder.
    void SetUp() override {
        // The process id in the name keeps test programs that run at the same moment out of each
        // other's files.
        folder = std::filesystem::temp_directory_path() /
                 ("drift-desktop-services-" + std::to_string(::getpid()));
        // A run that was killed never reaches TearDown, and process ids are reused, so old files
        // are removed before any service can read them.
        std::filesystem::remove_all(folder);
        drift::Files::SetDataFolder(folder);
    }
    void TearDown() override {
        // The reminder test sets the clock by hand; without this the tests after it would run at
        // that time.
        drift::WallClock::UseSystem();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    drift::Lifetime owner; // owns the completions the tests hand to the services
    // Passes no file and no environment lookup, so the overrides are the only source a test adds
    // to the defaults.
    std::unique_ptr<Services> Make(std::vector<std::string> overrides = {}) {
        return MakeDesktopServices(PlatformSettings::Load("", nullptr, overrides));
    }
};

TEST_F(DesktopServicesTest, TheStoreAndTheReviewFlowOpenTheConfiguredPage) {
    auto services = Make({"store_url=https://example.org/drift"});
    EXPECT_TRUE(services->store->OpenStorePage());
    EXPECT_EQ(drift::Application::lastOpenedURL(), "https://example.org/drift");

    std::vector<ReviewResult> results;
    services->store->RequestReviewFlow(
        {owner, [&](const ReviewResult& r) { results.push_back(r); }});
    services->mainThread->Deliver(0);
    // An ASSERT, because results[0] is read next and must exist.
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0].ok);
    // One callback serves both launches. results[0] is the answer to the request, so the launches
    // land at 1 and 2, in the order they were made.
    const drift::Callback<void(const ReviewResult&)> note(
        owner, [&](const ReviewResult& r) { results.push_back(r); });
    // The info from the request is what makes a launch valid; the empty info of the next call is
    // answered with an error instead of silence.
    services->store->LaunchReviewFlow(results[0].info, note);
    services->store->LaunchReviewFlow({}, note);
    services->mainThread->Deliver(0);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[1].ok);
    EXPECT_EQ(results[2].error, "InvalidRequest") << "a flow that was never asked for";

    EXPECT_FALSE(Make({"store_url="})->store->OpenStorePage()) << "no page configured";
    EXPECT_FALSE(services->urls->Open("file:///etc/passwd"));
}

TEST_F(DesktopServicesTest, AttributionStartsWithItsSettingsAndNeverLogsTheKey) {
    // Cleared before Make, so the check for the key also covers what is logged while the settings
    // load and the services are built.
    drift::Log::ClearRecent();
    auto services =
        Make({"attribution_dev_key=secret-dev-key-123", "attribution_app_id=com.example.game",
              "attribution_conversion_data=true"});
    services->attribution->Start();
    EXPECT_TRUE(drift::Log::Contains("Attribution started for com.example.game"));
    EXPECT_TRUE(drift::Log::Contains("Attribution conversion data"));
    EXPECT_FALSE(drift::Log::Contains("secret-dev-key-123"));
}

TEST_F(DesktopServicesTest, DeviceAnswersComeFromTheSettings) {
    auto online = Make();
    EXPECT_TRUE(online->network->IsReachable());
    EXPECT_FALSE(online->installedApps->IsInstalled("com.example.other"));
    // The list has a space after its comma, and the second name is still found without it: entries
    // are trimmed.
    auto offline = Make({"offline=true", "installed_apps=com.example.other, com.example.third"});
    EXPECT_FALSE(offline->network->IsReachable());
    EXPECT_FALSE(Make({"ads=offline"})->network->IsReachable()) << "the adverts' offline mode";
    EXPECT_TRUE(offline->installedApps->IsInstalled("com.example.third"));
    EXPECT_EQ(offline->attribution->DeviceId(), "desktop");
}

TEST_F(DesktopServicesTest, WithoutAnAddressRemoteConfigurationHoldsItsDefaultsAndAFetchFails) {
    auto services = Make();
    IRemoteConfig& config = *services->remoteConfig;
    std::vector<TaskOutcome> outcomes;
    const TaskDone note(owner, [&](TaskOutcome o) { outcomes.push_back(o); });
    config.SetDefaults({{"flag", "true"}}, note);
    config.Fetch(std::chrono::hours(3), note);
    // Nothing is delivered between the three calls, so one delivery brings all three answers in
    // call order. The failed fetch does not stop the activation after it from completing.
    config.Activate(note);
    services->mainThread->Deliver(0);
    EXPECT_EQ(outcomes, (std::vector<TaskOutcome>{TaskOutcome::Completed, TaskOutcome::Failed,
                                                  TaskOutcome::Completed}));
    EXPECT_EQ(config.Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(config.Keys(), std::vector<std::string>{"flag"});
    EXPECT_EQ(config.GetBool("flag"), true);
    // A key with neither a default nor a fetched value gives nullopt, which a caller can tell from
    // an empty text.
    EXPECT_EQ(config.GetString("config_show_ads_inter"), std::nullopt);
}

TEST_F(DesktopServicesTest, TheDependencyCheckAnswersFromAWorkerThroughTheMailbox) {
    for (const char* enabled : {"true", "false"}) {
        SCOPED_TRACE(enabled);
        auto services = Make({std::string("analytics_enabled=") + enabled});
        services->mainThread->Deliver(0); // the services' own first tasks
        // The baseline for the wait below: a change in this count shows that the worker has posted
        // its answer, without running it.
        const std::size_t before = services->mainThread->Pending();
        std::vector<DependencyStatus> answers;
        std::thread::id answeredOn;
        services->gameServices->CheckAndFixDependencies({owner, [&](DependencyStatus s) {
                                                             answers.push_back(s);
                                                             answeredOn =
                                                                 std::this_thread::get_id();
                                                         }});
        // Waits at most 200 times 5 ms, about one second. It must not deliver here, or the next
        // check could not show that the answer waits in the mailbox.
        for (int i = 0; i < 200 && services->mainThread->Pending() == before; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_TRUE(answers.empty());
        services->mainThread->Deliver(0);
        // enabled is a plain character pointer; comparing it with a std::string compares the text
        // and not the addresses.
        EXPECT_EQ(answers,
                  std::vector<DependencyStatus>{enabled == std::string("true")
                                                    ? DependencyStatus::Available
                                                    : DependencyStatus::UnavailableDisabled});
        EXPECT_EQ(answeredOn, std::this_thread::get_id());
    }
}

TEST_F(DesktopServicesTest, AReminderIsScheduledUntilItsTimeThenDeliveredUntilRemoved) {
    auto services = Make();
    INotifications& n = *services->notifications;
    const auto now = std::chrono::system_clock::now();
    // Fixing the clock at the same instant the fire times are built from lets the 24 hour step
    // below land exactly on the reminder.
    drift::WallClock::Set(now);
    n.RegisterChannel({"channel_lucky", "Spin Channel", "Spin notifications"});
    const int id = n.Send({.title = "Spin!",
                           .text = "",
                           .smallIcon = "",
                           .largeIcon = "",
                           .fireTime = now + std::chrono::hours(24)},
                          "channel_lucky");
    EXPECT_EQ(n.Status(id), NotificationStatus::Scheduled);
    drift::WallClock::Advance(std::chrono::hours(24));
    // The clock now equals the fire time, and that already counts as delivered.
    EXPECT_EQ(n.Status(id), NotificationStatus::Delivered);
    // The id stays the same while the fire time moves to 48 hours. The clock stands at 24, so the
    // reminder goes from delivered back to scheduled.
    n.Update(id,
             {.title = "Spin!",
              .text = "",
              .smallIcon = "",
              .largeIcon = "",
              .fireTime = now + std::chrono::hours(48)},
             "channel_lucky");
    EXPECT_EQ(n.Status(id), NotificationStatus::Scheduled);
    n.Cancel(id);
    EXPECT_EQ(n.Status(id), NotificationStatus::Unknown);
    // An id that was not handed out gives the same answer as a cancelled one.
    EXPECT_EQ(n.Status(id + 1), NotificationStatus::Unknown);
}

} // namespace
