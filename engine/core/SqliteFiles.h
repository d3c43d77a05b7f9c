#pragma once
// SQLite databases of the data folder (the settings, the analytics event log): telling a damaged
// file from one that cannot be reached now, and keeping a damaged one aside for inspection.
#include <filesystem>

namespace drift::SqliteFiles {

// True for a result code that says the file is not a sound database of ours (not a database,
// corrupt, a foreign schema, which reads as SQLITE_ERROR); false for one that may pass (no
// permission, no descriptor left, a busy or read-only disk).
bool IsDamage(int rc);

// Moves the database aside as "<name>.corrupt-<n>" (Files::KeepAside), its WAL and rollback
// journal with it (left behind they would be replayed into a fresh file), and removes its
// shared-memory index. Returns the new path, or an empty path when the move failed.
std::filesystem::path KeepAside(const std::filesystem::path& file);

} // namespace drift::SqliteFiles
