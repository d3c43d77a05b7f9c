// The game killed (SIGKILL) while a batch of its events is on its way to the collector: every
// event is still in the log, none marked sent, and the next run sends each of them once.
#include "engine/core/Settings.h"
#include "platform/analytics/DesktopAnalytics.h"
#include "platform/analytics/EventLog.h"
#include "support/LoopbackServer.h"
#include "support/ScratchFolder.h"
#include "support/ServicePump.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

using namespace drift::platform;
using namespace std::chrono_literals;
using drift::test::LoopbackServer;
using drift::test::RecordedRequest;
using drift::test::Reply;

std::vector<std::string> Uids(const RecordedRequest& request) {
    std::vector<std::string> uids;
    const auto body = nlohmann::json::parse(request.body);
    for (const auto& record : body["resourceLogs"][0]["scopeLogs"][0]["logRecords"])
        for (const auto& kv : record["attributes"])
            if (kv["key"] == "log.record.uid") uids.push_back(kv["value"]["stringValue"]);
    return uids;
}

TEST(KillMidUpload, EveryEventSurvivesAndIsSentOnceByTheNextRun) {
    const std::filesystem::path bin = DRIFT_TEST_BINARY_DIR;
    ASSERT_TRUE(std::filesystem::exists(bin / "drift")) << "build the drift program first";
    drift::test::ScratchFolder scratch{"drift-kill-upload"};
    const auto data = scratch.path() / "data";
    std::filesystem::create_directories(data);
    {
        drift::Settings settings(data / "settings.db"); // the player said yes to the consent
        settings.SetInt("ads_consent", 1);
    }
    std::atomic<bool> accept{false};
    LoopbackServer collector;
    collector.Script("/v1/logs", [&accept](const RecordedRequest&, int) {
        return Reply{.body = "{}", .delay = accept ? 0ms : 5s};
    });

    // The game plays level after level, losing each many times (a run that takes minutes), and
    // uploads at once; it is killed while the collector holds the first batch back.
    const std::vector<std::string> args = {(bin / "drift").string(),
                                           "--headless",
                                           "--ads",
                                           "none",
                                           "--autoplay",
                                           "--losses",
                                           "1000",
                                           "--assets",
                                           (bin / "assets").string(),
                                           "--data-dir",
                                           data.string(),
                                           "--set",
                                           "analytics_collector=" + collector.Url("/v1/logs"),
                                           "--set",
                                           "analytics_upload_seconds=0"};
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t output;
    posix_spawn_file_actions_init(&output);
    const std::string log = (scratch.path() / "drift.log").string();
    posix_spawn_file_actions_addopen(&output, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&output, 1, 2);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &output, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&output);
    const bool uploading = collector.WaitForRequests("/v1/logs", 1, 15s);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(uploading) << "no upload began";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before it was killed";

    std::string error;
    auto rows = EventLog::Open(data / EventLog::kFileName, true, error)->All();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "tap_to_play");
    EXPECT_EQ(rows[1].name, "level_start");
    // The worker had written these when the upload began; what came later may be cut short.
    for (const EventRecord& r : rows)
        EXPECT_EQ(r.state, UploadState::Unsent) << r.name << ": never acknowledged";
    const std::vector<std::string> inFlight = Uids(collector.Requests().at(0));

    // The next run (here the analytics service alone) sends them again, once each, in order.
    accept = true;
    drift::test::ServicePump pump;
    DesktopAnalyticsOptions options;
    options.logFile = data / EventLog::kFileName;
    options.collectorUrl = collector.Url("/v1/logs");
    options.uploadDelay = 0ms;
    auto analytics = MakeDesktopAnalytics(pump.mainThread, *pump.http, options);
    auto allSent = [&] {
        auto now = EventLog::Open(data / EventLog::kFileName, true, error);
        if (!now) return false;
        auto all = now->All();
        return std::all_of(all.begin(), all.end(),
                           [](const EventRecord& r) { return r.state == UploadState::Sent; });
    };
    ASSERT_TRUE(pump.Until(allSent));
    const auto requests = collector.Requests();
    std::vector<std::string> sent;
    for (std::size_t i = 1; i < requests.size(); ++i)
        for (const std::string& uid : Uids(requests[i]))
            sent.push_back(uid);
    std::vector<std::string> expected;
    for (const EventRecord& r : rows)
        expected.push_back(r.install + "-" + std::to_string(r.id));
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(std::vector<std::string>(sent.begin(), sent.begin() + inFlight.size()), inFlight)
        << "the batch that was in flight goes first";
}

} // namespace
