#include "engine/core/Settings.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/SqliteFiles.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>

namespace drift {
namespace fs = std::filesystem;

namespace {

enum class ValueType : int { Int = 0, Float = 1, Text = 2 };

const char* TypeName(int type) {
    switch (type) {
    case static_cast<int>(ValueType::Int): return "integer";
    case static_cast<int>(ValueType::Float): return "float";
    case static_cast<int>(ValueType::Text): return "text";
    }
    return "unknown";
}

// What to do about a failed call: wait it out, or keep the file aside. A file that cannot be
// opened (no permission, no descriptor left, a read-only disk) may be fine and may become
// usable again: it is left alone, nothing is written from defaults, and it is tried again.
enum class Failure { Transient, Unreadable };

Failure Classify(int rc) {
    return SqliteFiles::IsDamage(rc) ? Failure::Unreadable : Failure::Transient;
}

// How long a database that could not be opened is left before the next try, so that a lasting
// failure does not cost an open on every get.
constexpr auto kReopenDelay = std::chrono::milliseconds(250);

bool ValidUtf8(const unsigned char* s, int n) {
    int i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        int extra;
        unsigned cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= n || (s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        static constexpr unsigned kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// WAL with synchronous=NORMAL: a commit is in the WAL file (the OS's page cache) when the call
// returns, so a crash or kill of the game loses nothing; only a power cut can drop the last few
// commits, and never corrupts the file. That avoids an fsync on every set, which FULL would cost.
constexpr const char* kSetup = "PRAGMA journal_mode=WAL;"
                               "PRAGMA synchronous=NORMAL;"
                               "CREATE TABLE IF NOT EXISTS settings ("
                               " key TEXT PRIMARY KEY NOT NULL,"
                               " type INTEGER NOT NULL,"
                               " value) WITHOUT ROWID;";
constexpr const char* kGet = "SELECT type, value FROM settings WHERE key = ?1";
constexpr const char* kPut = "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
                             "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kHas = "SELECT 1 FROM settings WHERE key = ?1";
constexpr const char* kDelete = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM settings";
// Counters change in the database in one statement, never as a read followed by a write, so a
// read that failed can never be written back as the default plus the change. ?2 is the change
// (or the floor), ?3 the value a missing or malformed entry gets; integers stay 32-bit.
#define DRIFT_INT_ROW                                                                              \
    "type = 0 AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647"
#define DRIFT_ADD                                                                                  \
    "INSERT INTO settings (key, type, value) VALUES (?1, 0, ?3) ON CONFLICT (key) DO UPDATE SET "  \
    "type = 0, value = CASE WHEN " DRIFT_INT_ROW                                                   \
    " THEN MIN(MAX(value + ?2, -2147483648), 2147483647) ELSE excluded.value END"
constexpr const char* kAdd = DRIFT_ADD;
// The same, handing the stored value back (when the caller asks for it).
constexpr const char* kAddReturning = DRIFT_ADD " RETURNING value";
#undef DRIFT_ADD
constexpr const char* kRaise =
    "INSERT INTO settings (key, type, value) VALUES (?1, 0, ?3) ON CONFLICT (key) DO UPDATE SET "
    "type = 0, value = CASE WHEN " DRIFT_INT_ROW " THEN MAX(value, ?2) ELSE excluded.value END "
    "RETURNING value";
#undef DRIFT_INT_ROW

// Another process (a second game window, a tool) may hold the lock for a moment. Every call
// runs on the frame, so waiting is short: a longer hold is a clear failure the caller sees.
constexpr int kBusyTimeoutMs = 100;

Settings::Result ResultOf(int rc) {
    const int primary = rc & 0xff;
    if (primary == SQLITE_DONE || primary == SQLITE_ROW || primary == SQLITE_OK)
        return Settings::Result::Stored;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return Settings::Result::Busy;
    return Settings::Result::Failed;
}

// SQLite's own error log: failures it meets and handles inside a call (a journal it could not
// open, a checkpoint at close that failed) would otherwise never be seen.
void SqliteLog(void*, int code, const char* message) {
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: // reported by the call that met it
    case SQLITE_NOTICE: // e.g. a WAL recovered after a crash, which is what a WAL is for
    case SQLITE_WARNING:
    case SQLITE_SCHEMA:
        return;
    default:
        Log::Warn("SQLite: {} (code {})", message ? message : "", code);
    }
}

void InstallSqliteLog() {
    static std::once_flag once;
    // Refused (and harmless) when SQLite was already started by someone else in this process.
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_LOG, SqliteLog, nullptr); });
}

struct OpenError {
    int rc;
    std::string message;
};

} // namespace

struct Settings::Impl {
    fs::path file;
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* delAll = nullptr;
    sqlite3_stmt* add = nullptr;
    sqlite3_stmt* addReturning = nullptr;
    sqlite3_stmt* raise = nullptr;
    bool inMemory = false;
    bool unavailable = false; // the last open failed for a passing reason
    std::chrono::steady_clock::time_point nextOpen;
    std::mutex mutex;

    explicit Impl(fs::path f) : file(std::move(f)) {
        InstallSqliteLog();
        Open();
    }
    ~Impl() { Close(); }

    void Close() {
        // Folds the write-ahead log into the file now, where a failure can still be reported;
        // sqlite3_close would try the same and stay silent about it. A log that stays is read
        // back at the next open, so nothing is lost either way.
        if (db && !inMemory) {
            const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE,
                                                     nullptr, nullptr);
            if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED)
                Log::Warn("Settings file {}: its write-ahead log could not be folded in at close "
                          "({}); it is kept and read at the next start",
                          file.string(), sqlite3_errmsg(db));
        }
        for (sqlite3_stmt** s : {&get, &put, &has, &del, &delAll, &add, &addReturning, &raise}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    std::optional<OpenError> TryOpen(const std::string& name, int flags) {
        Close();
        int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
        auto fail = [&](int code) {
            OpenError e{code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
            Close();
            return e;
        };
        if (rc != SQLITE_OK) return fail(rc);
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        if ((rc = sqlite3_exec(db, kSetup, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
        if ((rc = QuickCheck()) != SQLITE_OK) return fail(rc);
        for (auto [sql, stmt] : {std::pair{kGet, &get},
                                 {kPut, &put},
                                 {kHas, &has},
                                 {kDelete, &del},
                                 {kDeleteAll, &delAll},
                                 {kAdd, &add},
                                 {kAddReturning, &addReturning},
                                 {kRaise, &raise}}) {
            if ((rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr)) != SQLITE_OK)
                return fail(rc);
        }
        return std::nullopt;
    }

    // A file with a good header can still hold broken pages; find out now, not on some later get.
    int QuickCheck() {
        sqlite3_stmt* check = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_step(check);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            rc = text && std::string_view(text) == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
        }
        sqlite3_finalize(check);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    void Open() {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        std::optional<OpenError> error = TryOpen(file.string(), flags);
        // A read that failed half-way can look like damage; only a second look that finds the
        // same sets the file aside.
        if (error && Classify(error->rc) == Failure::Unreadable) {
            const std::string first = error->message;
            error = TryOpen(file.string(), flags);
            if (!error)
                Log::Warn("Settings file {} read as damaged once ({}); a second look found it "
                          "sound",
                          file.string(), first);
        }
        if (!error) {
            if (unavailable) Log::Info("Settings file {} is available again", file.string());
            unavailable = false;
            return;
        }
        if (Classify(error->rc) == Failure::Unreadable) {
            KeepFileAside(error->message);
            if (inMemory) return;
            error = TryOpen(file.string(), flags);
            if (!error) return;
        }
        // The data may well be fine; leave it alone and try again a little later.
        if (!unavailable)
            Log::Warn("Settings file {} is not available right now ({}); nothing is stored until "
                      "it is",
                      file.string(), error->message);
        unavailable = true;
        nextOpen = std::chrono::steady_clock::now() + kReopenDelay;
    }

    void OpenInMemory() {
        inMemory = true;
        if (auto error = TryOpen(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY | SQLITE_OPEN_NOMUTEX))
            Log::Error("Settings cannot even be kept in memory: {}", error->message);
    }

    void KeepFileAside(const std::string& reason) {
        Close();
        // With its WAL: left here it would be replayed into the fresh one.
        const fs::path aside = SqliteFiles::KeepAside(file);
        if (aside.empty()) {
            Log::Warn("Settings file {} cannot be read ({}) nor moved aside; using defaults for this run",
                      file.string(), reason);
            OpenInMemory();
            return;
        }
        Log::Warn("Settings file {} cannot be read ({}); kept it as {} and started with defaults",
                  file.string(), reason, aside.filename().string());
    }

    // True when statements are ready; reopens after an earlier transient failure.
    bool Ready() {
        if (db) return true;
        if (unavailable && std::chrono::steady_clock::now() < nextOpen) return false;
        Open();
        return db != nullptr;
    }

    // Called after a statement failed. Returns true when a fresh database replaced an unreadable one.
    bool Failed(int rc, std::string_view what, std::string_view key) {
        const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        if (Classify(rc) == Failure::Unreadable && !inMemory) {
            // Open looks again and sets the file aside only when it really is damaged.
            Log::Warn("Could not {} setting \"{}\": {}; checking the file", what, key, message);
            Close();
            Open();
            return db != nullptr;
        }
        Log::Warn("Could not {} setting \"{}\": {}", what, key, message);
        return false;
    }

    static void BindKey(sqlite3_stmt* stmt, const std::string& key) {
        // Static binding: the key outlives the step, and every use binds again before stepping.
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    }

    // Runs the lookup and hands the row to read. The default when there is no row or the row is
    // malformed; nothing when the database could not be read now.
    template <class T, class ReadRow>
    std::optional<T> Get(const std::string& key, const T& defaultValue, ValueType wanted,
                         ReadRow&& read) {
        std::lock_guard lock(mutex);
        if (!Ready()) return std::nullopt;
        BindKey(get, key);
        const int rc = sqlite3_step(get);
        std::optional<T> result = defaultValue;
        if (rc == SQLITE_ROW) {
            const int type = sqlite3_column_int(get, 0);
            if (type != static_cast<int>(wanted)) {
                Log::Warn("Setting \"{}\" is stored as {} but read as {}; using the default", key,
                          TypeName(type), TypeName(static_cast<int>(wanted)));
            } else if (std::optional<T> value = read(get)) {
                result = std::move(*value);
            } else {
                Log::Warn("Setting \"{}\" holds an unreadable {} value; using the default", key,
                          TypeName(type));
            }
            sqlite3_reset(get);
        } else if (rc != SQLITE_DONE) {
            sqlite3_reset(get);
            // A fresh database after an unreadable one really has nothing under the key.
            if (!Failed(rc, "read", key)) result = std::nullopt;
        } else {
            sqlite3_reset(get);
        }
        return result;
    }

    // One counter statement (kAdd or kRaise); the stored value goes to `out`.
    Settings::Result Change(sqlite3_stmt* Impl::*which, const std::string& key, long long change,
                            long long fresh, int* out) {
        std::lock_guard lock(mutex);
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!Ready()) return Settings::Result::Failed;
            sqlite3_stmt* stmt = this->*which;
            BindKey(stmt, key);
            sqlite3_bind_int64(stmt, 2, change);
            sqlite3_bind_int64(stmt, 3, fresh);
            int rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) {
                if (out) *out = sqlite3_column_int(stmt, 0);
                rc = sqlite3_step(stmt);
            }
            sqlite3_reset(stmt);
            if (rc == SQLITE_DONE) return Settings::Result::Stored;
            const Settings::Result result = ResultOf(rc);
            if (!Failed(rc, "change", key)) return result;
        }
        return Settings::Result::Failed;
    }

    template <class Bind>
    Settings::Result Put(const std::string& key, ValueType type, Bind&& bindValue) {
        std::lock_guard lock(mutex);
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!Ready()) return Settings::Result::Failed;
            BindKey(put, key);
            sqlite3_bind_int(put, 2, static_cast<int>(type));
            bindValue(put);
            const int rc = sqlite3_step(put);
            sqlite3_reset(put);
            if (rc == SQLITE_DONE) return Settings::Result::Stored;
            // After an unreadable file was replaced, write the value into the fresh one.
            if (!Failed(rc, "save", key)) return ResultOf(rc);
        }
        return Settings::Result::Failed;
    }

    bool Has(const std::string& key) {
        std::lock_guard lock(mutex);
        if (!Ready()) return false;
        BindKey(has, key);
        const int rc = sqlite3_step(has);
        sqlite3_reset(has);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) Failed(rc, "look up", key);
        return false;
    }

    void Delete(sqlite3_stmt* Impl::*which, const std::string& key, bool bindKey) {
        std::lock_guard lock(mutex);
        if (!Ready()) return;
        sqlite3_stmt* stmt = this->*which;
        if (bindKey) BindKey(stmt, key);
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE) Failed(rc, "delete", key);
    }
};

Settings::Settings(const fs::path& file) : file_(file), impl_(std::make_unique<Impl>(file)) {}

Settings::~Settings() = default;

std::optional<int> Settings::TryGetInt(const std::string& key, int defaultValue) {
    return impl_->Get<int>(key, defaultValue, ValueType::Int, [](sqlite3_stmt* s) -> std::optional<int> {
        if (sqlite3_column_type(s, 1) != SQLITE_INTEGER) return std::nullopt;
        const sqlite3_int64 v = sqlite3_column_int64(s, 1);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(v);
    });
}

std::optional<float> Settings::TryGetFloat(const std::string& key, float defaultValue) {
    return impl_->Get<float>(key, defaultValue, ValueType::Float, [](sqlite3_stmt* s) -> std::optional<float> {
        if (sqlite3_column_type(s, 1) != SQLITE_FLOAT) return std::nullopt;
        const double v = sqlite3_column_double(s, 1);
        // A double beyond float's range would read as infinity.
        if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
            return std::nullopt;
        return static_cast<float>(v);
    });
}

std::optional<std::string> Settings::TryGetString(const std::string& key,
                                                  const std::string& defaultValue) {
    return impl_->Get<std::string>(
        key, defaultValue, ValueType::Text, [](sqlite3_stmt* s) -> std::optional<std::string> {
            if (sqlite3_column_type(s, 1) != SQLITE_TEXT) return std::nullopt;
            const unsigned char* text = sqlite3_column_text(s, 1);
            const int size = sqlite3_column_bytes(s, 1);
            if (!text || !ValidUtf8(text, size)) return std::nullopt;
            return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
        });
}

int Settings::GetInt(const std::string& key, int defaultValue) {
    return TryGetInt(key, defaultValue).value_or(defaultValue);
}

float Settings::GetFloat(const std::string& key, float defaultValue) {
    return TryGetFloat(key, defaultValue).value_or(defaultValue);
}

std::string Settings::GetString(const std::string& key, const std::string& defaultValue) {
    return TryGetString(key, defaultValue).value_or(defaultValue);
}

Settings::Result Settings::SetInt(const std::string& key, int value) {
    return impl_->Put(key, ValueType::Int,
                      [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

Settings::Result Settings::SetFloat(const std::string& key, float value) {
    // SQLite stores NaN as NULL, which would read back as a broken value; keep the old one instead.
    if (std::isnan(value)) {
        Log::Warn("Setting \"{}\" was given NaN; not saved", key);
        return Result::Failed;
    }
    return impl_->Put(key, ValueType::Float,
                      [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, value); });
}

Settings::Result Settings::SetString(const std::string& key, const std::string& value) {
    return impl_->Put(key, ValueType::Text, [&value](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    });
}

namespace {
long long Clamp32(long long v) {
    return std::clamp<long long>(v, std::numeric_limits<int>::min(),
                                 std::numeric_limits<int>::max());
}
} // namespace

Settings::Result Settings::AddInt(const std::string& key, int delta, int defaultValue,
                                  int* stored) {
    return impl_->Change(stored ? &Impl::addReturning : &Impl::add, key, delta,
                         Clamp32(static_cast<long long>(defaultValue) + delta), stored);
}

Settings::Result Settings::RaiseInt(const std::string& key, int atLeast, int defaultValue,
                                    int* stored) {
    return impl_->Change(&Impl::raise, key, atLeast, std::max(defaultValue, atLeast), stored);
}

bool Settings::HasKey(const std::string& key) { return impl_->Has(key); }

void Settings::DeleteKey(const std::string& key) { impl_->Delete(&Impl::del, key, true); }

void Settings::DeleteAll() { impl_->Delete(&Impl::delAll, "*", false); }

namespace {
std::mutex mainMutex;
std::unique_ptr<Settings> mainSettings;
} // namespace

Settings& Settings::Main() {
    std::lock_guard lock(mainMutex);
    if (!mainSettings) mainSettings = std::make_unique<Settings>(Files::DataFolder() / "settings.db");
    return *mainSettings;
}

void Settings::ResetMain() {
    std::lock_guard lock(mainMutex);
    mainSettings.reset();
}

} // namespace drift
