// drift-events: per-level counts and the share of players reaching each level, on a few
// players' events and on the event log of a real autoplay run with forced resets and losses,
// printed and drawn as a PNG.
#include "tools/events/EventsReport.h"

#include "engine/core/Settings.h"
#include "platform/analytics/OtlpLogs.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace drift::events_tool;
using drift::platform::EventRecord;

namespace {

// Level 0 means an event without params, and `more` is then ignored. Otherwise `more` is pasted in
// before the closing brace, so it has to start with a comma: level 2 with the coin text gives
// {"level": 2, "paid_with": "coin"}.
EventRecord Event(const std::string& install, const std::string& name, int level = 0,
                  const std::string& more = "") {
    EventRecord e;
    e.install = install;
    e.name = name;
    if (level) e.params = "{\"level\": " + std::to_string(level) + more + "}";
    return e;
}

TEST(EventsReport, CountsEachLevelsPlaysAndThePlayersWhoReachedIt) {
    // Starts, resets, hints and skips carry their level in params, while wins and losses carry it
    // in the event name, padded to three digits. Both forms have to land in the same row:
    // level_win_001 counts for level 1, and level_win_1234 shows that a longer number is read
    // whole.
    const std::vector<EventRecord> events = {
        Event("a", "tap_to_play"),
        Event("a", "level_start", 1),
        Event("a", "level_lose_001"),
        Event("a", "level_start", 1),
        Event("a", "level_reset", 1),
        Event("a", "level_start", 1),
        Event("a", "level_hint", 1, ", \"paid_with\": \"video\""),
        Event("a", "level_win_001"),
        Event("a", "level_start", 2),
        Event("a", "level_skip", 2, ", \"paid_with\": \"coin\""),
        Event("b", "level_start", 1),
        Event("b", "level_win_001"),
        Event("a", "level_start", 3),
        Event("a", "level_win_1234"),
        Event("b", "level_start", 999999), // no such level: left out
        Event("b", "level_start", 3, ", \"level\": \"x\""),
    };
    const Report report = BuildReport(events);
    EXPECT_EQ(report.players, 2);
    // All 16 events are in the total, including those that add to no level, such as tap_to_play
    // and the start of level 999999.
    EXPECT_EQ(report.events, static_cast<long long>(events.size()));
    ASSERT_EQ(report.levels.size(), 1234u) << "every level up to the highest seen";
    struct Row {
        int starts, wins, losses, resets, hints, skips, players;
    };
    // Level 1 has three starts by a and one by b, hence 4 starts but 2 players. Level 3 has a
    // single start and a single player: b's event, whose params repeat "level" with a text value,
    // is not counted.
    const Row expected[] = {{4, 2, 1, 1, 1, 0, 2}, {1, 0, 0, 0, 0, 1, 1}, {1, 0, 0, 0, 0, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        const LevelRow& r = report.levels[static_cast<std::size_t>(i)];
        const Row& e = expected[i];
        EXPECT_EQ(r.level, i + 1);
        // Comparing whole rows as vectors makes a failure print all seven numbers side by side.
        EXPECT_EQ(
            (std::vector<int>{r.starts, r.wins, r.losses, r.resets, r.hints, r.skips, r.players}),
            (std::vector<int>{e.starts, e.wins, e.losses, e.resets, e.hints, e.skips, e.players}));
    }
    // Level 1 has four starts, two wins, one loss and one reset, which gives 0.5. One of the two
    // players started level 2, so its reached share is also 0.5.
    EXPECT_DOUBLE_EQ(report.levels[0].failureRate(), 0.5);
    EXPECT_DOUBLE_EQ(report.reachedShare(report.levels[1]), 0.5);
    EXPECT_EQ(report.levels[1233].wins, 1);
}

TEST(EventsTool, AnAutoplayRunWithResetsAndLossesIsCountedAndDrawn) {
    const fs::path bin = DRIFT_TEST_BINARY_DIR;
    ASSERT_TRUE(fs::exists(bin / "drift")) << "build the drift program first";
    const fs::path scratch =
        fs::temp_directory_path() / ("drift-events-" + std::to_string(::getpid()));
    // Process ids are reused, so a folder left by an earlier run could carry the same name, and
    // its old events would spoil the exact counts below.
    fs::remove_all(scratch);
    fs::create_directories(scratch / "data");
    {
        // The player said yes to the consent question before.
        drift::Settings settings(scratch / "data" / "settings.db");
        // The enclosing block destroys the Settings object before the drift program starts on the
        // same data folder.
        settings.SetInt("ads_consent", 1);
    }
    // Without DISPLAY and with the dummy audio driver the run needs neither a screen nor a sound
    // device. Its output and errors both go to autoplay.txt, which is printed if the run fails.
    const std::string command =
        "env -u DISPLAY SDL_AUDIODRIVER=dummy '" + (bin / "drift").string() + "' --assets '" +
        (bin / "assets").string() + "' --data-dir '" + (scratch / "data").string() +
        "' --ads none --autoplay --levels 1-3 --resets 1 --losses 2 > '" +
        (scratch / "autoplay.txt").string() + "' 2>&1";
    // std::system returns a wait status, not the exit code. WIFEXITED comes first because
    // WEXITSTATUS means something only for a normal exit; a run killed by a signal fails here too.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << std::ifstream(scratch / "autoplay.txt").rdbuf();

    const std::string log = (scratch / "data" / "analytics.db").string();
    const std::string png = (scratch / "chart.png").string();
    std::vector<std::string> args = {"drift-events", log, "--plot", png};
    // The pointers refer into the strings of `args`, so that vector must be complete before this
    // loop and stay unchanged until Run returns.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    std::ostringstream out, err;
    ASSERT_EQ(drift::events_tool::Run(static_cast<int>(argv.size()), argv.data(), out, err), 0)
        << err.str();
    // Per level: the reset, the two losses and the win, each play with "tap_to_play" and
    // "level_start" (12 events a level), and the first footstep ever.
    EXPECT_EQ(out.str(), "1 player, 37 events\n"
                         "level  starts   wins losses resets  hints  skips  reached  failure\n"
                         "    1       4      1      2      1      0      0   100.0%    75.0%\n"
                         "    2       4      1      2      1      0      0   100.0%    75.0%\n"
                         "    3       4      1      2      1      0      0   100.0%    75.0%\n"
                         "chart written to " +
                             png + "\n");
    SDL_Surface* chart = IMG_Load(png.c_str());
    ASSERT_NE(chart, nullptr) << IMG_GetError();
    EXPECT_EQ(chart->w, 1200);
    EXPECT_EQ(chart->h, 800);
    SDL_FreeSurface(chart);

    // The same events as a collector's file exporter writes them, one batch delivered twice.
    std::string error;
    auto events = drift::platform::EventLog::Open(log, true, error)->All();
    // With 37 events the halves are 18 and 19. The file therefore holds 55 records, and the report
    // must still come to 37.
    const auto half = events.begin() + static_cast<std::ptrdiff_t>(events.size() / 2);
    const std::vector<EventRecord> firstHalf(events.begin(), half);
    const std::vector<EventRecord> secondHalf(half, events.end());
    const fs::path lines = scratch / "collector.jsonl";
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before Run reads it.
    std::ofstream(lines) << drift::platform::OtlpLogsRequest(firstHalf) << "\n"
                         << drift::platform::OtlpLogsRequest(firstHalf) << "\n"
                         << drift::platform::OtlpLogsRequest(secondHalf) << "\n";
    std::vector<std::string> fromCollector = {"drift-events", lines.string()};
    std::vector<char*> collectorArgv{fromCollector[0].data(), fromCollector[1].data()};
    std::ostringstream collected, collectorErr;
    ASSERT_EQ(drift::events_tool::Run(2, collectorArgv.data(), collected, collectorErr), 0)
        << collectorErr.str();
    // This call has no --plot, so only the chart line is missing from its output. With that line
    // added the two reports must match to the letter, which shows that the repeated batch was
    // counted once.
    EXPECT_EQ(collected.str() + "chart written to " + png + "\n", out.str());

    std::ostringstream none, why;
    std::vector<std::string> bad = {"drift-events", (scratch / "missing.db").string()};
    std::vector<char*> badArgv{bad[0].data(), bad[1].data()};
    // A log that does not exist gives exit code 1 and an error that names the file.
    EXPECT_EQ(drift::events_tool::Run(2, badArgv.data(), none, why), 1);
    EXPECT_NE(why.str().find("missing.db"), std::string::npos);
    fs::remove_all(scratch);
}

} // namespace
