// The desktop analytics: events kept in the local event log, uploaded to a collector on loopback
// as OTLP/HTTP JSON in ordered batches, retried after failures, and sent once each across a
// restart in the middle of an upload.
#include "platform/analytics/DesktopAnalytics.h"
#include "platform/analytics/EventLog.h"
#include "support/LoopbackServer.h"
#include "support/ScratchFolder.h"
#include "support/ServicePump.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <unistd.h>

namespace {

using namespace drift::platform;
using namespace std::chrono_literals;
using drift::test::LoopbackServer;
using drift::test::RecordedRequest;
using drift::test::Reply;
using drift::test::ServicePump;
using nlohmann::json;

// The attribute of an OTLP key/value list, as its JSON AnyValue.
json Attribute(const json& list, const std::string& key) {
    for (const json& kv : list)
        if (kv.at("key") == key) return kv.at("value");
    // A missing key gives a JSON null. Compared with an expected value it fails the check; a
    // caller that goes on with at() gets an exception, which fails the test as well.
    return nullptr;
}

// The log records of an upload, after checking the request's OTLP shape.
std::vector<json> Records(const RecordedRequest& request) {
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.Header("content-type"), "application/json");
    const json body = json::parse(request.body);
    EXPECT_EQ(body.at("resourceLogs").size(), 1u);
    const json& resource = body.at("resourceLogs").at(0);
    EXPECT_EQ(Attribute(resource.at("resource").at("attributes"), "service.name"),
              json({{"stringValue", "drift"}}));
    std::vector<json> out;
    for (const json& record : resource.at("scopeLogs").at(0).at("logRecords"))
        out.push_back(record);
    return out;
}

// The record's identity across uploads. The restart test shows its form: the install id, a dash
// and the row's id in the log, so a batch that is sent again carries the same values.
std::string Uid(const json& record) {
    return Attribute(record.at("attributes"), "log.record.uid").at("stringValue");
}

class DesktopAnalyticsTest : public ::testing::Test {
protected:
    // Builds the analytics on the fixture's log file, so a second call in one test acts as the
    // next run of the game. An empty collector address means that events are only kept. The upload
    // delay of zero and the first retry after 20 ms keep the tests short.
    std::unique_ptr<IAnalytics> Make(const std::string& collector, int batchSize = 100) {
        DesktopAnalyticsOptions options;
        options.logFile = folder / EventLog::kFileName;
        options.collectorUrl = collector;
        options.uploadDelay = 0ms;
        options.batchSize = batchSize;
        options.firstRetry = 20ms;
        auto analytics = MakeDesktopAnalytics(pump.mainThread, *pump.http, options);
        // Switched on here for every test; events logged while collection is off are not kept.
        analytics->SetCollectionEnabled(true);
        return analytics;
    }
    // What the log holds; nothing while the worker has not made it yet.
    std::vector<EventRecord> Rows() {
        // Opens the file anew at each call, so a poll sees what the worker has written since the
        // last one. A failed open is not an error here, only an empty list.
        std::string error;
        auto log = EventLog::Open(folder / EventLog::kFileName, true, error);
        return log ? log->All() : std::vector<EventRecord>{};
    }
    bool AllSent() {
        auto rows = Rows();
        // The test for an empty list is needed because all_of is true for an empty range: a poll
        // before the first write would otherwise end the wait at once.
        return !rows.empty() && std::all_of(rows.begin(), rows.end(), [](const auto& r) {
            return r.state == UploadState::Sent;
        });
    }

    drift::test::ScratchFolder scratch{"drift-analytics"};
    const std::filesystem::path& folder = scratch.path();
    // Holds the mailbox and the HTTP client that the analytics work with. As a member of the
    // fixture it outlives the analytics objects, which are local to the tests.
    ServicePump pump;
};

TEST_F(DesktopAnalyticsTest, EventsAreKeptWithTheirSessionParametersAndUserProperties) {
    {
        auto analytics = Make("");
        // Set once, then stored with the events logged after it.
        analytics->SetUserProperty("app_version", "20005");
        analytics->LogEvent("event_watch_video", {{"watch_video", std::string("video_hint")}});
        // The types are spelled out so that an integer and a fraction come back from the log as
        // such: 3 and 0.25, not two texts.
        analytics->LogEvent("level_start", {{"level", 3LL}, {"value", 0.25}});
        analytics->SetCollectionEnabled(false);
        analytics->LogEvent("dropped", {});
    } // the worker writes what is queued before it ends
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u) << "nothing is kept while collection is off";
    EXPECT_EQ(rows[0].name, "event_watch_video");
    EXPECT_EQ(json::parse(rows[0].params), json({{"watch_video", "video_hint"}}));
    EXPECT_EQ(json::parse(rows[1].params), json({{"level", 3}, {"value", 0.25}}));
    EXPECT_EQ(json::parse(rows[1].userProperties), json({{"app_version", "20005"}}));
    // Both events come from one analytics object, and so from one session.
    EXPECT_EQ(rows[0].session, rows[1].session);
    EXPECT_EQ(rows[0].install.size(), 32u);
    // Milliseconds since 1970: the bound lies in 2020. A time stored in seconds would be about a
    // thousand times smaller and fail.
    EXPECT_GT(rows[1].timeMs, 1'600'000'000'000);
    EXPECT_EQ(rows[1].state, UploadState::Unsent) << "no collector: nothing is uploaded";
}

TEST_F(DesktopAnalyticsTest, BatchesReachTheCollectorInOrderAsOtlpLogs) {
    LoopbackServer collector;
    collector.Serve("/v1/logs", {.body = "{}"});
    // Ten events in batches of at most 4 need three requests, for example 4, 4 and 2, which is the
    // count allowed at the end.
    auto analytics = Make(collector.Url("/v1/logs"), 4);
    analytics->SetUserProperty("current_level", "7");
    for (long long i = 0; i < 10; ++i)
        analytics->LogEvent("level_start", {{"level", i}, {"paid_with", std::string("coin")}});
    ASSERT_TRUE(pump.Until([&] { return AllSent(); }));

    std::vector<long long> levels;
    for (const RecordedRequest& request : collector.Requests()) {
        const json body = json::parse(request.body);
        // A user property describes the sender, so it is on the resource, once for the request,
        // while event parameters are on each record.
        EXPECT_EQ(Attribute(body["resourceLogs"][0]["resource"]["attributes"], "current_level"),
                  json({{"stringValue", "7"}}));
        for (const json& record : Records(request)) {
            // The event's name is sent twice, as the record's body and as its event.name
            // attribute.
            EXPECT_EQ(record.at("body"), json({{"stringValue", "level_start"}}));
            const json& attributes = record.at("attributes");
            EXPECT_EQ(Attribute(attributes, "event.name"), json({{"stringValue", "level_start"}}));
            EXPECT_EQ(Attribute(attributes, "paid_with"), json({{"stringValue", "coin"}}));
            EXPECT_FALSE(record.at("timeUnixNano").get<std::string>().empty());
            // OTLP's JSON form writes 64-bit integers as decimal texts, hence the string and the
            // conversion back. The nanosecond time above is a text for the same reason.
            levels.push_back(
                std::stoll(Attribute(attributes, "level").at("intValue").get<std::string>()));
        }
    }
    EXPECT_LE(collector.RequestCount("/v1/logs"), 3) << "batches of at most 4";
    // The levels are collected over all requests in arrival order, so this one comparison shows a
    // lost, repeated or misplaced event.
    EXPECT_EQ(levels, (std::vector<long long>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(DesktopAnalyticsTest, AFailingCollectorIsRetriedAndAMalformedBatchIsKeptLocally) {
    LoopbackServer collector;
    // index counts the requests from 0: 0 and 1 are refused with 503 and the third is accepted.
    collector.Script("/v1/logs", [](const RecordedRequest&, int index) {
        if (index < 2) return Reply{.status = 503, .body = "{}"};
        return Reply{.body = "{}"};
    });
    collector.Serve("/bad", {.status = 400, .body = "{}"});
    {
        // The block ends this run, and its worker, before the next one opens the same log.
        auto analytics = Make(collector.Url("/v1/logs"));
        analytics->LogEvent("tap_to_play", {});
        ASSERT_TRUE(pump.Until([&] { return AllSent(); }));
        EXPECT_EQ(collector.RequestCount("/v1/logs"), 3) << "two failures, then the batch";
    }
    auto analytics = Make(collector.Url("/bad"));
    analytics->LogEvent("tap_to_play", {});
    ASSERT_TRUE(pump.Until([&] {
        auto rows = Rows();
        // Two rows, because the log still holds the event sent in the first half; the new one is
        // last. The size check keeps the poll from judging the old row before the new one is
        // written.
        return rows.size() == 2 && rows.back().state == UploadState::Rejected;
    }));
    // A 503 may pass, so the batch is tried again. A 400 would be the same next time, so its rows
    // are marked rejected and stay in the log.
    EXPECT_EQ(collector.RequestCount("/bad"), 1) << "not sent again";
}

// The game stops while a batch is on its way and the collector has not answered; the next run
// sends that batch again and the rest after it. Every acknowledged batch holds new events, in
// order, and every event arrives.
TEST_F(DesktopAnalyticsTest, ARestartMidUploadSendsEveryEventOnceAndInOrder) {
    LoopbackServer first;
    // The first batch is answered at once. The second, index 1, gets its answer only after 3 s,
    // which leaves time to stop the analytics while it waits.
    first.Script("/v1/logs", [](const RecordedRequest&, int index) {
        return Reply{.body = "{}", .delay = index == 1 ? 3s : 0ms};
    });
    {
        auto analytics = Make(first.Url("/v1/logs"), 5);
        for (long long i = 0; i < 15; ++i)
            analytics->LogEvent("level_start", {{"level", i}});
        // Two requests seen means that the second batch has reached the server, though its answer
        // is still held back.
        ASSERT_TRUE(pump.Until([&] { return first.RequestCount("/v1/logs") >= 2; }));
        pump.Settle(5);
    } // stopped mid-upload: the second batch was never acknowledged
    std::vector<std::string> acknowledged;
    const auto firstRequests = first.Requests();
    ASSERT_GE(firstRequests.size(), 2u);
    // The second request goes out only after the first was answered, so the events of the first
    // count as acknowledged.
    for (const json& record : Records(firstRequests[0]))
        acknowledged.push_back(Uid(record));
    const std::vector<std::string> inFlight = [&] {
        std::vector<std::string> uids;
        for (const json& record : Records(firstRequests[1]))
            uids.push_back(Uid(record));
        return uids;
    }();

    LoopbackServer second;
    second.Serve("/v1/logs", {.body = "{}"});
    // The same log with a new collector. Events 0 to 4 are marked sent, 5 to 9 were on their way
    // and 10 to 14 had not left, so this run has ten events to send.
    auto analytics = Make(second.Url("/v1/logs"), 5);
    ASSERT_TRUE(pump.Until([&] { return AllSent(); }));
    const auto secondRequests = second.Requests();
    ASSERT_FALSE(secondRequests.empty());
    std::vector<std::string> resent;
    // The first request of the new run must hold the five records that were left unanswered, under
    // the same ids.
    for (const json& record : Records(secondRequests[0]))
        resent.push_back(Uid(record));
    EXPECT_EQ(resent, inFlight) << "the unacknowledged batch again, the same records";
    // Starts again from the first request: the repeated batch is acknowledged here for the first
    // time.
    for (const RecordedRequest& request : secondRequests)
        for (const json& record : Records(request))
            acknowledged.push_back(Uid(record));

    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 15u);
    std::vector<std::string> expected;
    for (const EventRecord& row : rows)
        expected.push_back(row.install + "-" + std::to_string(row.id));
    // Expected is built from the rows in log order, so equality means that each event was
    // acknowledged exactly once and in sequence. A batch counted twice would make the list longer
    // than 15.
    EXPECT_EQ(acknowledged, expected);
}

TEST_F(DesktopAnalyticsTest, TheLogKeepsItsNewestRowsSentOnesGoingFirst) {
    std::string error;
    auto log = EventLog::Open(folder / EventLog::kFileName, false, error);
    ASSERT_TRUE(log) << error;
    std::vector<EventRecord> records(6);
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].name = "e" + std::to_string(i);
    ASSERT_TRUE(log->Append(records, error)) << error;
    // Rows are numbered from 1, so this marks e0 and e1.
    ASSERT_TRUE(log->Mark(1, 2, UploadState::Sent));
    // Six rows cut to three: e0 and e1 go as sent rows, then e2 as the oldest unsent one. The
    // result is 1 and not 3, since it counts only the unsent events that were lost.
    EXPECT_EQ(log->Trim(3), 1) << "two sent rows go, then the oldest unsent";
    std::vector<std::string> names;
    for (const EventRecord& r : log->All())
        names.push_back(r.name);
    EXPECT_EQ(names, (std::vector<std::string>{"e3", "e4", "e5"}));
}

// A damaged log would otherwise lose the events of every later run: it is kept aside and a fresh
// one takes them. A log the game cannot write now is left alone.
TEST_F(DesktopAnalyticsTest, ADamagedLogIsKeptAsideAndAFreshOneTakesTheEvents) {
    const std::filesystem::path file = folder / EventLog::kFileName;
    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"not a database", [&] { std::ofstream(file) << std::string(8192, 'x'); }},
        {"a foreign table",
         [&] {
             // A valid database whose events table has other columns: it opens without trouble, so
             // the damage shows only when the table's layout matters.
             sqlite3* db = nullptr;
             // An ASSERT in a lambda leaves only the lambda, not the test around it.
             ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
             EXPECT_EQ(
                 sqlite3_exec(db, "CREATE TABLE events (other TEXT)", nullptr, nullptr, nullptr),
                 SQLITE_OK);
             // Closed before the analytics open the file, so this connection cannot hold it.
             sqlite3_close(db);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what the previous case left, including the file it kept aside; otherwise the
        // check at the end could pass on that older file.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            std::filesystem::remove(entry.path());
        c.damage();
        {
            // The block makes the worker finish writing before the rows are read.
            auto analytics = Make("");
            analytics->LogEvent("level_start", {{"level", 1LL}});
        }
        const auto rows = Rows();
        // The event logged in the very run that met the damage is kept too, not just those of
        // later runs.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].name, "level_start");
        EXPECT_TRUE(scratch.HoldsKeptAside());
    }

    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::remove(entry.path());
    // A directory under the log's name makes the open fail without any bad data in it.
    std::filesystem::create_directory(file); // cannot be opened, but is not damaged data
    {
        auto analytics = Make("");
        analytics->LogEvent("level_start", {{"level", 1LL}});
    }
    // The directory is neither moved nor replaced. The event of this run has nowhere to go, and
    // the analytics must still start and stop without failing.
    EXPECT_TRUE(std::filesystem::is_directory(file));
    EXPECT_FALSE(scratch.HoldsKeptAside());
}

} // namespace
