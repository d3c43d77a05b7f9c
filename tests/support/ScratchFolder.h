#pragma once
// An empty folder of its own for one test, named after the test, removed at the end.
//
//   drift::test::ScratchFolder folder{"drift-remote"};
//   Make(folder.path() / "remote_config.json");
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace drift::test {

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                (prefix + "-" + std::to_string(::getpid()) + "-" + (test ? test->name() : "none"));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // True when a file of the folder was kept aside as damaged ("<name>.corrupt-<n>").
    bool HoldsKeptAside() const {
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            if (entry.path().filename().string().find(".corrupt") != std::string::npos) return true;
        return false;
    }

private:
    std::filesystem::path path_;
};

} // namespace drift::test
