// Settings persist across reopen and a hard kill; an unreadable database is kept aside.
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace drift;
namespace fs = std::filesystem;

namespace {

// Opens Settings on a database file in a temporary folder and checks which values can be read back
// after reopening, a killed process, a damaged file or a failed open. Tests open the same path
// more than once, so what they read must have gone through the file and not through one object's
// memory. The folder name holds the process id and the test name, which keeps tests and parallel
// runs apart. The log's recent messages are cleared first, so a warning found later belongs to the
// current test.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("drift-settings-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are used again, so a folder of the same name may remain from an earlier run
        // that did not reach its cleanup.
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Only the path is set; the file does not exist until a test opens or writes it.
        file = folder / "settings.db";
        Log::ClearRecent();
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder, file;
};

TEST_F(SettingsTest, ValuesSurviveReopening) {
    {
        Settings s(file);
        EXPECT_EQ(s.GetInt("GOLD", 7), 7) << "a missing key reads as its default";
        EXPECT_FALSE(s.HasKey("GOLD"));
        s.SetInt("GOLD", 250);
        s.SetFloat("Volume", 0.25f);
        // The string has bytes outside ASCII, which must come back unchanged.
        s.SetString("Name", "drift \xE2\x9C\x93");
        s.SetInt("Gone", 1);
        s.DeleteKey("Gone");
    }
    // The first instance has been closed by the end of its scope, so these reads come from what it
    // left on disk.
    Settings s(file);
    EXPECT_EQ(s.GetInt("GOLD"), 250);
    EXPECT_FLOAT_EQ(s.GetFloat("Volume"), 0.25f);
    EXPECT_EQ(s.GetString("Name"), "drift \xE2\x9C\x93");
    EXPECT_FALSE(s.HasKey("Gone"));
    EXPECT_TRUE(s.HasKey("GOLD"));
}

// Two instances are open on one file before the write, so the reader sees the new value only if it
// asks the database again.
TEST_F(SettingsTest, EverySetReachesTheDiskBeforeItReturns) {
    Settings reader(file);
    Settings writer(file);
    writer.SetInt("KEY", 3);
    EXPECT_EQ(reader.GetInt("KEY"), 3) << "gets read the database, not a cache";

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child opens its own connection, as an SQLite connection must not be used across a
        // fork. SIGKILL then ends it without destructors or flushing, so values still held inside
        // the process would be lost.
        Settings s(file);
        s.SetInt("KEY", 4);
        s.SetString("Last", "written");
        ::raise(SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Makes sure that the child was ended by the signal; a normal exit could have given it time to
    // save.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(reader.GetInt("KEY"), 4);
    EXPECT_EQ(reader.GetString("Last"), "written");
}

// The value exists but is a string, so the read falls back to the caller's default, and the
// warning names the key.
TEST_F(SettingsTest, WrongTypeReadsAsTheDefault) {
    Settings s(file);
    s.SetString("GOLD", "lots");
    EXPECT_EQ(s.GetInt("GOLD", 5), 5);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "GOLD"));
}

TEST_F(SettingsTest, AnUnreadableDatabaseIsKeptAsideAndDefaultsUsed) {
    {
        std::ofstream garbage(file, std::ios::binary);
        // More than 4096 bytes without an SQLite header, so the file opens but cannot be read as a
        // database.
        garbage << std::string(4096, '\x5a') << "not a database";
    }
    Settings s(file);
    EXPECT_EQ(s.GetInt("GOLD", 11), 11);
    s.SetInt("GOLD", 12);
    EXPECT_EQ(s.GetInt("GOLD"), 12) << "the game goes on with a fresh database";
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "settings"));
    int kept = 0;
    for (auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".corrupt") != std::string::npos) ++kept;
    // Exactly one file is set aside, although several calls were made after the damage was found.
    EXPECT_EQ(kept, 1);
}

TEST_F(SettingsTest, ADatabaseThatCannotBeOpenedNowIsLeftAloneAndNothingIsStoredMeanwhile) {
    // A folder where the file should be: SQLite cannot open it, as with no permission or no
    // descriptor left. Values set now must fail, not vanish into a store that is not kept.
    fs::create_directories(file);
    {
        Settings s(file);
        EXPECT_EQ(s.GetInt("GOLD", 11), 11);
        EXPECT_FALSE(s.TryGetInt("GOLD", 11)) << "a read that failed is told from a missing value";
        EXPECT_EQ(s.SetInt("GOLD", 12), Settings::Result::Failed);
        EXPECT_EQ(s.AddInt("GOLD", 5), Settings::Result::Failed);
        EXPECT_TRUE(Log::Contains(LogLevel::Warning, "not available right now"));
        EXPECT_TRUE(fs::is_directory(file)) << "nothing was moved aside";

        // Once it can be opened, it is.
        fs::remove(file);
        ::usleep(300 * 1000); // past the pause between tries
        EXPECT_EQ(s.SetInt("GOLD", 12), Settings::Result::Stored);
    }
    // A new instance reads the value from the file after the first one has closed, so the late
    // write was really kept.
    EXPECT_EQ(Settings(file).GetInt("GOLD"), 12);
}

} // namespace
