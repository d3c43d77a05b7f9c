#pragma once
// File helpers that never leave a torn file behind, and reads that say why they failed.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace drift::Files {

// Far above any file the game reads or writes; keeps a damaged or hostile file from taking all
// memory. Callers with a format of their own pass a tighter cap.
inline constexpr std::size_t kDefaultReadCap = 16u * 1024u * 1024u;

// Writes through a temporary file in the same folder: write, flush, fsync, rename, fsync folder.
// Returns false (and logs an error) when any step fails; the old file is then untouched. With
// reason, the failed step and the system's word for it are put there too.
bool WriteAtomic(const std::filesystem::path& path, std::string_view bytes,
                 std::string* reason = nullptr);

// How a read went. Missing and TooLarge are answers about the file; Unavailable is about now
// (no descriptor left, no permission, an I/O error): the file may be fine and must not be
// replaced because of it.
enum class ReadStatus { Ok, Missing, Unavailable, TooLarge };

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string bytes; // the content when Ok
    int error = 0;     // errno for Unavailable
    bool ok() const { return status == ReadStatus::Ok; }
    // "missing", "too large (over N bytes)", or the system's message.
    std::string Reason() const;
};

ReadResult ReadFile(const std::filesystem::path& path, std::size_t maxBytes = kDefaultReadCap);

// Whole-file read; empty optional when the file is missing, unreadable or over the cap.
std::optional<std::string> Read(const std::filesystem::path& path,
                                std::size_t maxBytes = kDefaultReadCap);

// Moves an unreadable file aside as "<name>.corrupt-<n>" so it is kept for inspection.
// Returns the new path, or an empty path when the move failed.
std::filesystem::path KeepAside(const std::filesystem::path& path);

// The game's read-only assets (levels, tables, the hint table) with a size cap. A path under the
// assets root goes through the asset source (Assets.h: the app package on Android), anything
// else (a tool or test pointing at another folder) is read as a file. A source that cannot read
// the file answers Missing.
ReadResult ReadAsset(const std::filesystem::path& path, std::size_t maxBytes = kDefaultReadCap);
bool AssetExists(const std::filesystem::path& path);

// The app's data folder: set by --data-dir, otherwise SDL's per-user folder chosen by the
// front end. Created on first use.
const std::filesystem::path& DataFolder();
void SetDataFolder(std::filesystem::path folder);

} // namespace drift::Files
