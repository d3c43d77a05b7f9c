/*
 * Sorts SQLite result codes into damage and trouble that may pass, and renames a damaged database
 * together with its side files.
 */
#include "engine/core/SqliteFiles.h"

#include "engine/core/Files.h"

#include <sqlite3.h>

#include <system_error>

namespace drift::SqliteFiles {

namespace fs = std::filesystem;

bool IsDamage(int rc) {
    // The low byte is the primary code, so the extended code 267 (11 + 256) counts as
    // SQLITE_CORRUPT, 11.
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_SCHEMA:
    case SQLITE_ERROR:
        return true;
    default:
        return false;
    }
}

fs::path KeepAside(const fs::path& file) {
    const fs::path aside = Files::KeepAside(file);
    // While the main file stays in place, its journals must stay beside it.
    if (aside.empty()) return aside;
    std::error_code ec;
    for (const char* suffix : {"-wal", "-journal"}) {
        fs::path side = file, sideAside = aside;
        side += suffix;
        sideAside += suffix;
        if (fs::exists(side, ec)) fs::rename(side, sideAside, ec);
    }
    fs::path shm = file;
    shm += "-shm";
    fs::remove(shm, ec);
    return aside;
}

} // namespace drift::SqliteFiles
