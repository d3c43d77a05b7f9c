#pragma once
// File helpers that never leave a torn file behind.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace drift::Files {

// Writes through a temporary file in the same folder: write, flush, fsync, rename, fsync folder.
// Returns false (and logs an error) when any step fails; the old file is then untouched.
bool WriteAtomic(const std::filesystem::path& path, std::string_view bytes);

// Whole-file read; empty optional when the file is missing or unreadable.
std::optional<std::string> Read(const std::filesystem::path& path);

// Moves an unreadable file aside as "<name>.corrupt-<n>" so it is kept for inspection.
// Returns the new path, or an empty path when the move failed.
std::filesystem::path KeepAside(const std::filesystem::path& path);

// The app's data folder: set by --data-dir, otherwise SDL's per-user folder chosen by the
// front end. Created on first use.
const std::filesystem::path& DataFolder();
void SetDataFolder(std::filesystem::path folder);

} // namespace drift::Files
