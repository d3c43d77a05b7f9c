/*
 * Points the settings store and the file layer at a folder of its own for a test, named by process
 * id and test name so that parallel runs do not collide. SetUp drops any earlier store before
 * moving the data folder, and TearDown drops it again before deleting the folder.
 */
#pragma once
// A fresh data folder and settings store per test.
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("drift-data-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        drift::Settings::ResetMain();
        drift::Files::SetDataFolder(folder);
        drift::Log::ClearRecent();
    }
    void TearDown() override {
        drift::Settings::ResetMain();
        std::filesystem::remove_all(folder);
    }
    drift::Settings& Store() { return drift::Settings::Main(); }
    std::filesystem::path folder;
};
