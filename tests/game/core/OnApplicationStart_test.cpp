// The start-up hook logs the version and runs the progress store's version check once.
#include "game/core/OnApplicationStart.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "game/data/ProgressSaveLoad.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

// Runs the start-up hook against an empty data folder and checks its first two log lines, the
// version file and the level list it leaves behind. The store, the hook and the log keep static
// state, so each is reset before the first call.
TEST(OnApplicationStart, LogsTheVersionThenChecksTheProgressStoreOnce) {
    // The process id keeps parallel test runs out of each other's folders.
    const auto folder =
        std::filesystem::temp_directory_path() / ("drift-start-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    drift::Files::SetDataFolder(folder);
    ProgressSaveLoad::Reset();
    OnApplicationStart::ResetForTests();
    drift::Log::ClearRecent();

    OnApplicationStart::OnBeforeSceneLoadRuntimeMethod();
    std::vector<std::string> lines;
    for (const auto& line : drift::Log::Recent())
        lines.push_back(line.text);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Application Version : " + OnApplicationStart::ApplicationVersion());
    EXPECT_EQ(lines[1], "Before scene loaded");
    EXPECT_TRUE(std::filesystem::exists(folder / "version.json"));
    EXPECT_EQ(ProgressSaveLoad::gameDataList.size(), 98u);

    // With the file deleted, a second run of the check would be expected to write it again, so its
    // absence shows the hook did nothing.
    std::filesystem::remove(folder / "version.json");
    OnApplicationStart::OnBeforeSceneLoadRuntimeMethod();
    EXPECT_FALSE(std::filesystem::exists(folder / "version.json")) << "runs once per launch";

    ProgressSaveLoad::Reset();
    std::filesystem::remove_all(folder);
}

} // namespace
