// Whole-file writes are atomic and leave no temporary file behind.
#include "engine/core/Files.h"
#include "engine/core/FilesWriter.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace drift;
namespace fs = std::filesystem;

namespace {

TEST(Files, AtomicWriteReplacesWholeFilesOnly) {
    const fs::path dir = fs::temp_directory_path() / ("drift-files-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path target = dir / "data.bin";
    ASSERT_TRUE(Files::WriteAtomic(target, "first"));
    ASSERT_TRUE(Files::WriteAtomic(target, "second version"));
    EXPECT_EQ(Files::Read(target).value_or(""), "second version");
    EXPECT_FALSE(Files::WriteAtomic(dir / "missing-folder" / "x.bin", "x"));
    EXPECT_FALSE(Files::Read(dir / "absent").has_value());
    size_t leftovers = 0;
    for (auto& e : fs::directory_iterator(dir))
        leftovers += e.path() != target;
    EXPECT_EQ(leftovers, 0u) << "no temporary file is left behind";
    fs::remove_all(dir);
}

TEST(Files, ReadsTellMissingAndTooLargeFromCannotBeReadNow) {
    const fs::path dir = fs::temp_directory_path() / ("drift-read-" + std::to_string(::getpid()));
    fs::create_directories(dir / "a-folder");
    std::ofstream(dir / "ten.bin", std::ios::binary) << "0123456789";
    struct Case {
        const char* name;
        std::size_t cap;
        Files::ReadStatus status;
    };
    for (Case c : {Case{"ten.bin", 10, Files::ReadStatus::Ok},
                   Case{"ten.bin", 9, Files::ReadStatus::TooLarge},
                   Case{"absent", 10, Files::ReadStatus::Missing},
                   Case{"a-folder", 10, Files::ReadStatus::Unavailable}}) {
        SCOPED_TRACE(std::string(c.name) + " cap " + std::to_string(c.cap));
        const Files::ReadResult r = Files::ReadFile(dir / c.name, c.cap);
        EXPECT_EQ(r.status, c.status) << r.Reason();
        EXPECT_EQ(r.bytes, c.status == Files::ReadStatus::Ok ? "0123456789" : "");
    }
    fs::remove_all(dir);
}

// The background writer keeps the order of files, merges a burst of one file into its last
// content, skips what the file already has, and tries a failed write again when drained.
TEST(FilesWriter, OrdersMergesSkipsAndRetries) {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    std::vector<std::pair<std::string, std::string>> written;
    int failuresLeft = 0;
    auto record = [&](const fs::path& path, const std::string& bytes) {
        std::unique_lock lock(mutex);
        opened.wait(lock, [&] { return open; });
        written.emplace_back(path.string(), bytes);
        if (path == "b" && failuresLeft > 0) {
            --failuresLeft;
            return false;
        }
        return true;
    };
    Files::Writer writer;
    writer.Write("a", "1", record); // held at the gate while the rest queue behind it
    for (auto [path, bytes] : {std::pair{"a", "2"}, {"a", "3"}, {"b", "1"}, {"b", "2"}, {"a", "4"}})
        writer.Write(path, bytes, record);
    {
        std::lock_guard lock(mutex);
        open = true;
    }
    opened.notify_all();
    EXPECT_TRUE(writer.Drain());
    writer.Write("a", "4", record); // the file has it already
    using W = std::vector<std::pair<std::string, std::string>>;
    // "a 1" may have been taken before the burst came; either way the order of files holds.
    const W expected = written.front().second == "1"
                           ? W{{"a", "1"}, {"a", "3"}, {"b", "2"}, {"a", "4"}}
                           : W{{"a", "3"}, {"b", "2"}, {"a", "4"}};
    EXPECT_EQ(written, expected);
    EXPECT_EQ(writer.stats().skipped, 1);

    written.clear();
    failuresLeft = 1;
    writer.Write("b", "3", record);
    EXPECT_TRUE(writer.Drain()) << "the retry went through";
    EXPECT_EQ(written, (W{{"b", "3"}, {"b", "3"}}));
}

} // namespace
