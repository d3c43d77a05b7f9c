// Whole-file writes are atomic and leave no temporary file behind.
#include "engine/core/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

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

} // namespace
