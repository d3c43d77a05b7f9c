// Service settings: defaults, then the file, the environment and the command line; bad sources
// are warnings (or, on the command line, errors) that never show a value.
#include "platform/PlatformSettings.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

using drift::platform::PlatformSettings;
namespace fs = std::filesystem;

namespace {

// Loads settings from a scratch file, an imitation environment and a list of command line
// overrides, and checks which source wins and how each one reports a bad value. Write and Load are
// the two halves of a test: the first puts the text where the second is told to read it. The
// environment is a plain map, so variables set on the machine play no part. The recent log is
// shared state and is cleared before the warnings of a case are looked for.
class PlatformSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("drift-services-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        drift::Log::ClearRecent();
    }
    void TearDown() override { fs::remove_all(folder); }
    // Binary mode writes the text byte for byte, which keeps the size and the line and column
    // numbers the tests expect. A second call replaces the earlier file.
    fs::path Write(const std::string& text) {
        fs::path file = folder / PlatformSettings::kFileName;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    PlatformSettings Load(const fs::path& file, std::vector<std::string> overrides = {}) {
        return PlatformSettings::Load(
            file,
            [this](const char* name) -> const char* {
                // An unset variable is reported as null, not as an empty text. The returned
                // pointer belongs to the map's entry, so environment must not change while Load
                // runs.
                auto it = environment.find(name);
                return it == environment.end() ? nullptr : it->second.c_str();
            },
            overrides);
    }
    static bool LogShows(const std::string& text) {
        for (const drift::LogLine& line : drift::Log::Recent())
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }

    fs::path folder;
    std::map<std::string, std::string> environment;
};

TEST_F(PlatformSettingsTest, LaterSourcesWinAndEachValueKnowsWhereItCameFrom) {
    const fs::path file = Write(R"({"store_url": "https://example.org/file", "offline": true,
                                    "ads_video_seconds": 2.5, "installed_apps": ["a.b", " c.d "]})");
    environment["DRIFT_STORE_URL"] = "https://example.org/env";
    environment["DRIFT_OFFLINE"] = "false";
    // store_url is in all three sources and the command line wins; offline is in two, and the
    // environment's false beats the file's true; ads_video_seconds is only in the file.
    PlatformSettings s = Load(file, {"store_url=https://example.org/cli"});

    EXPECT_EQ(s.Get("store_url"), "https://example.org/cli");
    EXPECT_EQ(s.SourceOf("store_url"), "command line");
    EXPECT_FALSE(s.GetBool("offline"));
    EXPECT_EQ(s.SourceOf("offline"), "environment");
    EXPECT_DOUBLE_EQ(s.GetNumber("ads_video_seconds"), 2.5);
    EXPECT_EQ(s.SourceOf("ads_video_seconds"), PlatformSettings::kFileName);
    EXPECT_EQ(s.GetList("installed_apps"), (std::vector<std::string>{"a.b", "c.d"}));
    EXPECT_EQ(s.SourceOf("device_id"), "default");
    EXPECT_EQ(PlatformSettings::EnvironmentName("store_url"), "DRIFT_STORE_URL");

    // With the variables gone and no file to read, the defaults are all that is left.
    environment.clear();
    PlatformSettings none = Load(folder / "missing.json");
    EXPECT_EQ(none.Get("store_url"), PlatformSettings().Get("store_url"));
    // The log was last cleared in SetUp, so this also shows that the valid load above gave no
    // warning.
    EXPECT_TRUE(drift::Log::Recent().empty()) << "a missing file is no warning";
}

TEST_F(PlatformSettingsTest, ABrokenFileOrValueIsAWarningWithItsPlaceAndNeverItsValue) {
    struct Case {
        std::string file;
        std::string warning;
    };
    for (const Case& c : {
             Case{"{\n  \"offline\": true,\n}", "services.json:3:1: not valid JSON"},
             Case{"[1, 2]", "services.json:1:1: expects an object"},
             Case{R"({"colour": "red"})", "unknown service setting \"colour\""},
             Case{R"({"offline": "secret-maybe"})", "\"offline\" expects true or false"},
             Case{R"({"store_url": "file:///etc/passwd"})", "not an http or https address"},
             Case{R"({"device_id": {"nested": 1}})", "\"device_id\" expects a text"},
             Case{std::string(PlatformSettings::kMaxFileBytes + 1, ' '), "larger than"},
         }) {
        SCOPED_TRACE(c.file.substr(0, 40));
        // Cleared for each case, so a warning from an earlier one cannot satisfy this check.
        drift::Log::ClearRecent();
        PlatformSettings s = Load(Write(c.file));
        EXPECT_TRUE(LogShows(c.warning));
        EXPECT_FALSE(LogShows("secret-maybe")) << "values stay out of the log";
        // false is the default. The first case sets offline to true before its syntax error, so
        // this shows that a broken file is dropped whole and not applied up to the error.
        EXPECT_FALSE(s.GetBool("offline"));
        EXPECT_EQ(s.Get("store_url"), PlatformSettings().Get("store_url"));
    }

    environment["DRIFT_ADS_VIDEO_SECONDS"] = "soon";
    drift::Log::ClearRecent();
    // The unreadable number leaves the default of 5 in place, and the load goes on.
    EXPECT_DOUBLE_EQ(Load(folder / "missing.json").GetNumber("ads_video_seconds"), 5);
    EXPECT_TRUE(LogShows("DRIFT_ADS_VIDEO_SECONDS is ignored"));
}

TEST_F(PlatformSettingsTest, AWrongCommandLineSettingStopsTheProgram) {
    // In turn: no equals sign, no name, an unknown name, a value that is neither true nor false,
    // and an address that is not http or https.
    for (const char* bad :
         {"offline", "=true", "colour=red", "offline=maybe", "store_url=javascript:alert(1)"})
        EXPECT_THROW(Load(folder / "missing.json", {bad}), std::invalid_argument) << bad;
    // Asking for an unknown name is a mistake in the calling code, so it throws instead of
    // returning an empty text.
    EXPECT_THROW(PlatformSettings().Get("colour"), std::logic_error);
}

} // namespace
