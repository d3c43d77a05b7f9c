// A reminder that falls due while the game runs in a window is shown as a desktop notification:
// Xvfb, a session bus and a notification server (dunst), then the game with a reminder due two
// seconds after its start; the server's history must hold it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool OnPath(const char* program) {
    return std::system(("command -v " + std::string(program) + " > /dev/null 2>&1").c_str()) == 0;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ReminderE2E, ADueReminderReachesTheDesktopsNotificationServer) {
    for (const char* program : {"xvfb-run", "dbus-run-session", "dunst", "dunstctl"})
        if (!OnPath(program)) GTEST_SKIP() << program << " is not installed";
    const fs::path bin = DRIFT_TEST_BINARY_DIR;
    ASSERT_TRUE(fs::exists(bin / "drift")) << "build the drift program first";
    const fs::path scratch =
        fs::temp_directory_path() / ("drift-reminder-e2e-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch / "data");

    const long long due = std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count() +
                          3;
    std::ofstream(scratch / "data" / "reminders.json")
        << R"({"next_id": 2, "channels": [], "reminders": [{"id": 1, "channel": )"
        << R"("channel_open_app", "title": "The maze misses you", "text": "Smash every target.", )"
        << R"("small_icon": "icon_small", "large_icon": "icon_large", "fire_time": )" << due
        << R"(, "delivered": false}]})";

    // Every step is bounded: the game by its frames and a time-out, the whole run by another.
    const std::string inner =
        "dunst > '" + (scratch / "dunst.log").string() + "' 2>&1 & sleep 1; " +
        "SDL_AUDIODRIVER=dummy timeout 40 '" + (bin / "drift").string() + "' --assets '" +
        (bin / "assets").string() + "' --data-dir '" + (scratch / "data").string() +
        "' --splash 0 --frames 300 > '" + (scratch / "drift.log").string() + "' 2>&1; " +
        "dunstctl close-all; sleep 0.3; dunstctl history > '" +
        (scratch / "history.json").string() + "'; kill %1";
    const std::string command = "timeout 90 xvfb-run -a -s '-screen 0 720x1280x24' "
                                "dbus-run-session -- sh -c \"" +
                                inner + "\" > '" + (scratch / "run.log").string() + "' 2>&1";
    std::system(command.c_str());

    const std::string log = ReadAll(scratch / "drift.log");
    EXPECT_NE(log.find("Reminder 1 due: \"The maze misses you\""), std::string::npos) << log;
    const std::string history = ReadAll(scratch / "history.json");
    EXPECT_NE(history.find("\"The maze misses you\""), std::string::npos)
        << history << ReadAll(scratch / "run.log");
    EXPECT_NE(history.find("\"Drift\""), std::string::npos) << "the application's name";
    fs::remove_all(scratch);
}

} // namespace
