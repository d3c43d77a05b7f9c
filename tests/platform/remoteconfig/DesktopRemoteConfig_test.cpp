// The desktop remote configuration against a configuration server on loopback: values arrive,
// are cached and read offline, revalidate with ETag, and every hostile answer leaves the values
// that were in force.
#include "engine/core/FilesWriter.h"
#include "platform/DesktopServices.h"
#include "support/LoopbackServer.h"
#include "support/ScratchFolder.h"
#include "support/ServicePump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>

namespace {

using namespace drift::platform;
using namespace std::chrono_literals;
using drift::test::LoopbackServer;
using drift::test::Reply;
using drift::test::ServicePump;

class DesktopRemoteConfigTest : public ::testing::Test {
protected:
    std::unique_ptr<IRemoteConfig> Make(const std::string& url) {
        PlatformSettings settings;
        settings.Set("remote_config_url", url);
        auto config = MakeDesktopRemoteConfig(pump.mainThread, *pump.http, settings, cache());
        Run([&](TaskDone done) { config->SetDefaults({{"config_show_rate_game", "1000"}}, done); });
        return config;
    }
    // Runs one of the service's tasks to its end.
    TaskOutcome Run(const std::function<void(TaskDone)>& start) {
        std::optional<TaskOutcome> outcome;
        start({pump.owner, [&](TaskOutcome o) { outcome = o; }});
        EXPECT_TRUE(pump.Until([&] { return outcome.has_value(); }));
        return outcome.value_or(TaskOutcome::Cancelled);
    }
    TaskOutcome FetchAndActivate(IRemoteConfig& config, std::chrono::seconds expiration = 0s) {
        TaskOutcome fetched = Run([&](TaskDone done) { config.Fetch(expiration, done); });
        if (config.Info().lastFetchStatus == LastFetchStatus::Success)
            Run([&](TaskDone done) { config.Activate(done); });
        return fetched;
    }
    std::filesystem::path cache() const { return folder / "remote_config.json"; }

    drift::test::ScratchFolder scratch{"drift-remote"};
    const std::filesystem::path& folder = scratch.path();
    ServicePump pump;
    LoopbackServer server;
};

TEST_F(DesktopRemoteConfigTest, ValuesArriveAreCachedAndReadOffline) {
    server.Serve("/config", {.body = R"({"config_show_rate_game": 5, "config_show_ads_inter": true,
                                        "min_value_revenue": 0.5, "greeting": "hi"})",
                             .etag = "\"v1\""});
    {
        auto config = Make(server.Url("/config"));
        EXPECT_EQ(config->GetString("config_show_rate_game"), "1000") << "the defaults first";
        EXPECT_EQ(FetchAndActivate(*config), TaskOutcome::Completed);
        EXPECT_EQ(config->GetString("config_show_rate_game"), "5");
        EXPECT_EQ(config->GetBool("config_show_ads_inter"), true);
        EXPECT_EQ(config->GetString("min_value_revenue"), "0.5");
        EXPECT_EQ(config->GetString("greeting"), "hi");
        drift::Files::Writer::Main().Drain(); // the cache is written off the frame
        EXPECT_TRUE(std::filesystem::exists(cache()));

        // Within the cache expiration nothing is asked; past it the ETag revalidates.
        EXPECT_EQ(FetchAndActivate(*config, 3h), TaskOutcome::Completed);
        EXPECT_EQ(server.RequestCount("/config"), 1);
        EXPECT_EQ(FetchAndActivate(*config), TaskOutcome::Completed);
        ASSERT_EQ(server.RequestCount("/config"), 2);
        EXPECT_EQ(server.Requests().back().Header("if-none-match"), "\"v1\"");
        EXPECT_EQ(config->GetString("config_show_rate_game"), "5") << "304 keeps the values";
    }
    // A later start with no server at all reads what was activated.
    auto offline = Make("");
    EXPECT_EQ(offline->GetString("config_show_rate_game"), "5");
    EXPECT_EQ(Run([&](TaskDone done) { offline->Fetch(0s, done); }), TaskOutcome::Failed);
    EXPECT_EQ(offline->GetString("config_show_rate_game"), "5");
}

TEST_F(DesktopRemoteConfigTest, HostileAnswersLeaveTheValuesInForce) {
    server.Serve("/good", {.body = R"({"config_show_rate_game": "5"})"});
    server.Stall("/stall", 5s);
    server.Oversized("/huge", 200 * 1024, false);
    server.Redirect("/to-file", "file:///etc/passwd");
    server.Serve("/malformed", {.body = R"({"config_show_rate_game": )"});
    server.Serve("/list", {.body = R"([1, 2, 3])"});
    server.Serve("/html", {.body = "<html></html>", .contentType = "text/html"});
    server.Serve("/error", {.status = 500, .body = "{}"});
    struct Case {
        const char* path;
    };
    for (Case c : {Case{"/stall"}, Case{"/huge"}, Case{"/to-file"}, Case{"/malformed"},
                   Case{"/list"}, Case{"/html"}, Case{"/error"}}) {
        SCOPED_TRACE(c.path);
        std::filesystem::remove(cache());
        {
            auto good = Make(server.Url("/good"));
            ASSERT_EQ(FetchAndActivate(*good), TaskOutcome::Completed);
        }
        auto config = Make(server.Url(c.path));
        EXPECT_EQ(config->GetString("config_show_rate_game"), "5") << "from the cache";
        EXPECT_EQ(FetchAndActivate(*config), TaskOutcome::Failed);
        EXPECT_EQ(config->Info().lastFetchStatus, LastFetchStatus::Failure);
        EXPECT_EQ(config->GetString("config_show_rate_game"), "5");
        auto again = Make("");
        EXPECT_EQ(again->GetString("config_show_rate_game"), "5") << "the cache was kept";
    }
}

TEST_F(DesktopRemoteConfigTest, AValueOfTheWrongTypeIsLeftOutAndReadsAsTheDefault) {
    server.Serve("/config", {.body = R"({"config_show_rate_game": {"level": 5},
                                        "config_show_ads_inter": null,
                                        "min_value_revenue": [1], "config_max_day_send_revenue": 2})"});
    auto config = Make(server.Url("/config"));
    EXPECT_EQ(FetchAndActivate(*config), TaskOutcome::Completed);
    EXPECT_EQ(config->GetString("config_show_rate_game"), "1000");
    EXPECT_EQ(config->GetString("config_show_ads_inter"), std::nullopt);
    EXPECT_EQ(config->GetString("min_value_revenue"), std::nullopt);
    EXPECT_EQ(config->GetString("config_max_day_send_revenue"), "2");
}

TEST_F(DesktopRemoteConfigTest, AThrottlingServerIsNotAskedAgainBeforeItsTime) {
    server.Serve("/config", {.status = 429, .body = "{}", .headers = {{"Retry-After", "120"}}});
    auto config = Make(server.Url("/config"));
    EXPECT_EQ(FetchAndActivate(*config), TaskOutcome::Failed);
    EXPECT_EQ(config->Info().failureReason, FetchFailureReason::Throttled);
    EXPECT_GT(config->Info().throttledEndTime, std::chrono::system_clock::now() + 100s);
    EXPECT_EQ(FetchAndActivate(*config), TaskOutcome::Failed);
    EXPECT_EQ(server.RequestCount("/config"), 1);
}

TEST_F(DesktopRemoteConfigTest, AFetchTimeAheadOfTheClockDoesNotHoldBackTheNextFetch) {
    const auto tomorrow = std::chrono::duration_cast<std::chrono::seconds>(
                              (std::chrono::system_clock::now() + 24h).time_since_epoch())
                              .count();
    std::ofstream(cache()) << R"({"etag": "", "fetched_at": )" << tomorrow
                           << R"(, "fetched": {"config_show_rate_game": "5"},
                                 "active": {"config_show_rate_game": "5"}})";
    server.Serve("/config", {.body = R"({"config_show_rate_game": 7})"});
    auto config = Make(server.Url("/config"));
    EXPECT_EQ(config->GetString("config_show_rate_game"), "5");
    EXPECT_EQ(FetchAndActivate(*config, 3h), TaskOutcome::Completed);
    EXPECT_EQ(server.RequestCount("/config"), 1);
    EXPECT_EQ(config->GetString("config_show_rate_game"), "7");
}

// Cut short, or a fetch time that would overflow the clock once read.
TEST_F(DesktopRemoteConfigTest, ADamagedCacheIsKeptAsideAndTheDefaultsStand) {
    for (const char* at : {"", "1e300", "9000000000000000000", "-5"}) {
        SCOPED_TRACE(at);
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            std::filesystem::remove(entry.path());
        if (*at)
            std::ofstream(cache()) << R"({"etag": "", "fetched_at": )" << at
                                   << R"(, "fetched": {"config_show_rate_game": "5"},
                                         "active": {"config_show_rate_game": "5"}})";
        else
            std::ofstream(cache()) << "{\"fetched\": ";
        auto config = Make("");
        EXPECT_EQ(config->GetString("config_show_rate_game"), "1000");
        EXPECT_FALSE(std::filesystem::exists(cache()));
        EXPECT_TRUE(scratch.HoldsKeptAside());
    }
}

TEST(RemoteValues, AnAnswerIsReadAsAnObjectOfTextsNumbersAndBooleans) {
    struct Case {
        const char* body;
        bool parses;
        std::map<std::string, std::string> values;
    };
    for (const Case& c : {
             Case{R"({"a": "x", "b": 2, "c": 2.5, "d": false})",
                  true,
                  {{"a", "x"}, {"b", "2"}, {"c", "2.5"}, {"d", "false"}}},
             Case{R"({"a": {"deep": {"deeper": 1}}, "b": 1})", true, {{"b", "1"}}},
             Case{R"({"": 1, "ok": 1})", true, {{"ok", "1"}}},
             Case{R"("text")", false, {}},
             Case{R"({"a": 1)", false, {}},
             Case{"", false, {}},
         }) {
        SCOPED_TRACE(c.body);
        std::string error;
        auto values = ParseRemoteValues(c.body, error);
        EXPECT_EQ(values.has_value(), c.parses);
        if (values)
            EXPECT_EQ(*values, c.values);
        else
            EXPECT_FALSE(error.empty());
    }
    std::string many = "{";
    for (std::size_t i = 0; i < kMaxRemoteKeys + 10; ++i)
        many += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
    many += "}";
    std::string error;
    EXPECT_EQ(ParseRemoteValues(many, error)->size(), kMaxRemoteKeys);
}

} // namespace
