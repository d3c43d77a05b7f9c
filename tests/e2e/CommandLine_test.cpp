// Options given by mistake never change stored progress, and autoplay never plays in the
// player's own data folder.
#include "engine/core/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each test works in a fresh scratch tree: Drift() runs the built program as a child process and
// waits for it, Said() reads back what it printed, and StoredRecord() opens the settings file
// under the folder that DataDir() passes. Every Drift() call overwrites the log, so Said() tells
// only of the latest run.
class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders.
        scratch = fs::temp_directory_path() / ("drift-cli-" + std::to_string(::getpid()));
        fs::remove_all(scratch);
        fs::create_directories(scratch / "data");
        fs::create_directories(scratch / "home");
    }
    void TearDown() override { fs::remove_all(scratch); }

    // Runs the program with HOME and XDG_DATA_HOME in the scratch folder; returns the exit code.
    int Drift(const std::string& args) {
        const fs::path bin = DRIFT_TEST_BINARY_DIR;
        // The paths are quoted for the shell; `args` is not, so that it splits into separate
        // options.
        const std::string cmd =
            "env -u DISPLAY SDL_AUDIODRIVER=dummy HOME='" + (scratch / "home").string() +
            "' XDG_DATA_HOME='" + (scratch / "home" / "share").string() + "' '" +
            (bin / "drift").string() + "' --assets '" + (bin / "assets").string() + "' " + args +
            " > '" + (scratch / "log.txt").string() + "' 2>&1";
        const int status = std::system(cmd.c_str());
        // system() returns a wait status, not the exit code: on Linux an exit with 2 arrives as
        // 512.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Said() {
        std::ifstream in(scratch / "log.txt");
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string StoredRecord() {
        drift::Settings settings(scratch / "data" / "settings.db");
        return settings.GetString("DataLevel");
    }
    std::string DataDir() { return "--data-dir '" + (scratch / "data").string() + "'"; }

    fs::path scratch;
};

TEST_F(CommandLine, ALevelOutsideTheBuildLeavesTheStoredLevelAsItIs) {
    ASSERT_EQ(Drift("--headless --frames 20 --level 12 " + DataDir()), 0) << Said();
    const std::string stored = StoredRecord();
    // Without this, the comparisons below could pass on two empty records.
    ASSERT_NE(stored.find("\"level\":12"), std::string::npos) << stored;

    EXPECT_EQ(Drift("--headless --frames 20 --level 999 " + DataDir()), 0) << Said();
    EXPECT_NE(Said().find("Level 999 is not a level of this build"), std::string::npos) << Said();
    EXPECT_EQ(StoredRecord(), stored);

    // A crash would be non-zero too, so the message is checked as well.
    EXPECT_NE(Drift("--headless --frames 20 --level 0 " + DataDir()), 0);
    EXPECT_NE(Said().find("levels are numbered from 1"), std::string::npos) << Said();
    EXPECT_EQ(StoredRecord(), stored);
}

TEST_F(CommandLine, AutoplayWithoutADataFolderLeavesThePlayersOwnAlone) {
    ASSERT_EQ(Drift("--autoplay --levels 1-2"), 0) << Said();
    EXPECT_NE(Said().find("2 passed, 0 failed"), std::string::npos) << Said();
    EXPECT_FALSE(fs::exists(scratch / "home" / "share" / "drift"))
        << "the per-user data folder was used";
    // The XDG default under HOME, used if XDG_DATA_HOME were ignored.
    EXPECT_FALSE(fs::exists(scratch / "home" / ".local"));
}

} // namespace
