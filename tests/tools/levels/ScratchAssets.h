#pragma once
// An assets folder of the test's own in the temporary folder: a level list, level files and a
// hint table written by the test.
#include "engine/core/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace drift::levels_tool::test {

class ScratchAssets : public testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::path(testing::TempDir()) /
               ("drift_scratch_" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "levels");
        std::filesystem::create_directories(root / "hints");
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root / name) << text;
    }
    std::string Read(const std::string& name) {
        return drift::Files::Read(root / name).value_or("<missing>");
    }

    std::filesystem::path root;
};

} // namespace drift::levels_tool::test
