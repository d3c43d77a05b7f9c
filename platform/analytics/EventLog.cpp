/*
 * Keeps analytics events in a SQLite file until they are uploaded, and trims them. OpenOrReplace
 * opens the file, putting a damaged one aside, and Open sets up the tables and the install id that
 * outlives a run. Append adds rows as unsent, Unsent reads them oldest first, and Mark records an
 * upload's outcome so they are not read again. Trim bounds the table, giving up marked rows before
 * unsent ones. The methods share one connection, which the EventLog owns and closes.
 */
#include "platform/analytics/EventLog.h"

#include "engine/core/SqliteFiles.h"

#include <sqlite3.h>

#include <random>

namespace drift::platform {

namespace {

// How long a statement waits for another connection's lock before it fails.
constexpr int kBusyTimeoutMs = 2000;

// Run on each writable open, hence IF NOT EXISTS. AUTOINCREMENT never reuses an id, so an id range
// being uploaded cannot come to cover newer rows. The index serves the search for unsent rows in
// id order.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " time_ms INTEGER NOT NULL,"
    " session TEXT NOT NULL,"
    " install TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " params TEXT NOT NULL,"
    " user_properties TEXT NOT NULL,"
    " sent INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX IF NOT EXISTS events_unsent ON events(sent, id);"
    "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);";

// A prepared statement that finalises itself.
struct Statement {
    // A failed prepare leaves stmt null, which the bool operator reports and sqlite3_finalize
    // accepts.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return stmt != nullptr; }
    sqlite3_stmt* stmt = nullptr;
};

std::string Text(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    // An SQL NULL comes back as a null pointer and is read as an empty string.
    return text ? reinterpret_cast<const char*>(text) : "";
}

bool Exec(sqlite3* db, const char* sql, std::string* error = nullptr, int* code = nullptr) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    // The message is copied before it is released below; it belongs to SQLite and needs
    // sqlite3_free, which accepts null.
    if (rc != SQLITE_OK && error) *error = message ? message : sqlite3_errstr(rc);
    if (code) *code = rc;
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

} // namespace

// 32 hex digits of 4 bits each make a 128-bit id.
std::string RandomHexId() {
    std::random_device device;
    std::uniform_int_distribution<unsigned> nibble(0, 15);
    std::string id;
    for (int i = 0; i < 32; ++i)
        id += "0123456789abcdef"[nibble(device)];
    return id;
}

std::unique_ptr<EventLog> EventLog::Open(const std::filesystem::path& file, bool readOnly,
                                         std::string& error) {
    bool damaged = false;
    return Open(file, readOnly, error, damaged);
}

// Sets damaged only for errors that point to a broken file, so the caller can tell them from a
// locked or unreachable one.
std::unique_ptr<EventLog> EventLog::Open(const std::filesystem::path& file, bool readOnly,
                                         std::string& error, bool& damaged) {
    damaged = false;
    sqlite3* db = nullptr;
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (const int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr); rc != SQLITE_OK) {
        // SQLite hands back a connection even when opening fails, to carry the message, and it
        // must still be closed. It is null only when memory ran out.
        error = db ? sqlite3_errmsg(db) : "out of memory";
        damaged = SqliteFiles::IsDamage(rc);
        sqlite3_close(db);
        return nullptr;
    }
    // From here the log owns the connection, so each return below closes it; error texts are
    // therefore copied out before returning.
    std::unique_ptr<EventLog> log(new EventLog(db));
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (!readOnly) {
        // WAL: a commit that returned survives a killed process; readers (drift-events) never
        // hold up the writer.
        int rc = SQLITE_OK;
        if (!Exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", &error, &rc) ||
            !Exec(db, kSchema, &error, &rc)) {
            damaged = SqliteFiles::IsDamage(rc);
            return nullptr;
        }
    }
    // Declared after the log and so finalised before it: sqlite3_close refuses to close a
    // connection that still has statements.
    Statement get(db, "SELECT value FROM meta WHERE key = 'install'");
    // A read-only open creates no tables, so a database of another kind is found out here by its
    // lack of a meta table.
    if (!get) {
        damaged = SqliteFiles::IsDamage(sqlite3_errcode(db));
        error = "not an event log (" + std::string(sqlite3_errmsg(db)) + ")";
        return nullptr;
    }
    if (sqlite3_step(get.stmt) == SQLITE_ROW) log->installId_ = Text(get.stmt, 0);
    // Made once and stored, so later runs keep the same id. A read-only open leaves it empty.
    if (log->installId_.empty() && !readOnly) {
        log->installId_ = RandomHexId();
        Statement put(db, "INSERT OR REPLACE INTO meta (key, value) VALUES ('install', ?)");
        sqlite3_bind_text(put.stmt, 1, log->installId_.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(put.stmt) != SQLITE_DONE) {
            damaged = SqliteFiles::IsDamage(sqlite3_errcode(db));
            error = sqlite3_errmsg(db);
            return nullptr;
        }
    }
    return log;
}

std::unique_ptr<EventLog> EventLog::OpenOrReplace(const std::filesystem::path& file,
                                                  std::string& error,
                                                  std::filesystem::path& keptAs) {
    keptAs.clear();
    bool damaged = false;
    // A second look first: damage read once may be a passing fault of the disk.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (auto log = Open(file, false, error, damaged)) return log;
        // A file that is merely locked or not writable is left in place.
        if (!damaged) return nullptr;
    }
    keptAs = SqliteFiles::KeepAside(file);
    // If the damaged file could not be put aside, no new log is started over it.
    if (keptAs.empty()) return nullptr;
    return Open(file, false, error, damaged);
}

EventLog::~EventLog() {
    sqlite3_close(db_);
}

// All records go in within one transaction: either all are stored or none. IMMEDIATE takes the
// write lock at the start, so waiting for another writer happens before any insert.
bool EventLog::Append(const std::vector<EventRecord>& records, std::string& error) {
    if (records.empty()) return true;
    if (!Exec(db_, "BEGIN IMMEDIATE", &error)) return false;
    Statement insert(db_, "INSERT INTO events (time_ms, session, install, name, params, "
                          "user_properties) VALUES (?, ?, ?, ?, ?, ?)");
    bool ok = static_cast<bool>(insert);
    for (const EventRecord& r : records) {
        if (!ok) break;
        sqlite3_bind_int64(insert.stmt, 1, r.timeMs);
        sqlite3_bind_text(insert.stmt, 2, r.session.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert.stmt, 3, r.install.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert.stmt, 4, r.name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert.stmt, 5, r.params.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert.stmt, 6, r.userProperties.c_str(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(insert.stmt) == SQLITE_DONE;
        // Makes the statement ready for the next record, whose binds replace the old values.
        sqlite3_reset(insert.stmt);
    }
    if (!ok) {
        // Read before the rollback, which would replace the connection's last error.
        error = sqlite3_errmsg(db_);
        Exec(db_, "ROLLBACK");
        return false;
    }
    // A failed commit can leave the transaction open, and the next BEGIN would then fail, so it is
    // rolled back; the comma makes the result false.
    return Exec(db_, "COMMIT", &error) || (Exec(db_, "ROLLBACK"), false);
}

// The query must list its columns in the order read below. A limit of 0 means it has no
// placeholder to bind.
std::vector<EventRecord> EventLog::Select(const char* sql, int limit) {
    std::vector<EventRecord> out;
    Statement select(db_, sql);
    if (!select) return out;
    if (limit > 0) sqlite3_bind_int(select.stmt, 1, limit);
    while (sqlite3_step(select.stmt) == SQLITE_ROW) {
        EventRecord r;
        r.id = sqlite3_column_int64(select.stmt, 0);
        r.timeMs = sqlite3_column_int64(select.stmt, 1);
        r.session = Text(select.stmt, 2);
        r.install = Text(select.stmt, 3);
        r.name = Text(select.stmt, 4);
        r.params = Text(select.stmt, 5);
        r.userProperties = Text(select.stmt, 6);
        r.state = static_cast<UploadState>(sqlite3_column_int(select.stmt, 7));
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<EventRecord> EventLog::Unsent(int limit) {
    return Select("SELECT id, time_ms, session, install, name, params, user_properties, sent "
                  "FROM events WHERE sent = 0 ORDER BY id LIMIT ?",
                  limit);
}

std::vector<EventRecord> EventLog::All() {
    return Select("SELECT id, time_ms, session, install, name, params, user_properties, sent "
                  "FROM events ORDER BY id",
                  0);
}

bool EventLog::Mark(std::int64_t firstId, std::int64_t lastId, UploadState state) {
    // The sent = 0 condition leaves rows with an earlier outcome alone. Finding no row to change
    // still counts as success.
    Statement update(db_, "UPDATE events SET sent = ? WHERE sent = 0 AND id BETWEEN ? AND ?");
    if (!update) return false;
    sqlite3_bind_int(update.stmt, 1, static_cast<int>(state));
    sqlite3_bind_int64(update.stmt, 2, firstId);
    sqlite3_bind_int64(update.stmt, 3, lastId);
    return sqlite3_step(update.stmt) == SQLITE_DONE;
}

std::int64_t EventLog::Count() {
    Statement count(db_, "SELECT COUNT(*) FROM events");
    if (!count || sqlite3_step(count.stmt) != SQLITE_ROW) return 0;
    return sqlite3_column_int64(count.stmt, 0);
}

// Returns how many unsent events were lost, not how many rows went. With 200,050 rows, 30 of them
// marked, and a limit of 200,000, 50 must go: the 30 marked and the 20 oldest unsent, so the
// result is 20.
std::int64_t EventLog::Trim(std::int64_t maxRows) {
    const std::int64_t over = Count() - maxRows;
    if (over <= 0) return 0;
    // The oldest rows go, those the collector already has before those it has not.
    Statement unsentBefore(db_, "SELECT COUNT(*) FROM (SELECT sent FROM events "
                                "ORDER BY sent != 0 DESC, id LIMIT ?) WHERE sent = 0");
    std::int64_t lostUnsent = 0;
    if (unsentBefore) {
        sqlite3_bind_int64(unsentBefore.stmt, 1, over);
        if (sqlite3_step(unsentBefore.stmt) == SQLITE_ROW)
            lostUnsent = sqlite3_column_int64(unsentBefore.stmt, 0);
    }
    // Uses the same ordering as the count above, so it deletes exactly the rows counted; the count
    // has to come first, while they still exist.
    Statement trim(db_, "DELETE FROM events WHERE id IN (SELECT id FROM events "
                        "ORDER BY sent != 0 DESC, id LIMIT ?)");
    if (!trim) return 0;
    sqlite3_bind_int64(trim.stmt, 1, over);
    sqlite3_step(trim.stmt);
    return lostUnsent;
}

} // namespace drift::platform
