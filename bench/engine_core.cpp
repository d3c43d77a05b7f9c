// Costs of the engine core: a frame of many objects, resuming routines, settings get and set
// and the wallet's change of coins against a raw SQLite statement with the same pragmas.
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Settings.h"
#include "game/data/PlayerDataManager.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <unistd.h>

using namespace drift;
namespace fs = std::filesystem;

namespace {

// The DoNotOptimize call gives the otherwise empty Update an effect the compiler must keep, so a
// frame pays for calling the component and for almost nothing inside it.
class Idle : public Behaviour {
public:
    void Update() override { benchmark::DoNotOptimize(this); }
};

// The routine never returns: each resume adds one to ticks and suspends again, so once started it
// has one resume due in every later frame.
class Ticker : public Behaviour {
public:
    long ticks = 0;
    Routine Run() {
        for (;;) {
            co_await NextFrame();
            ++ticks;
        }
    }
};

// LoadSceneAsync only asks for the scene; the step after it lets the load complete. Callers create
// their objects after this returns, so the load is neither mixed with their setup nor timed.
void BootEmpty(Engine& engine) {
    engine.SetBuildList({{"Main", [](Scene&) {}}});
    engine.LoadSceneAsync(0);
    engine.Step(1.0f / 60);
}

void BM_Frame1000Objects(benchmark::State& state) {
    Engine engine;
    BootEmpty(engine);
    for (int i = 0; i < 1000; ++i) GameObject::Create("idle")->AddComponent<Idle>();
    // One untimed frame takes whatever the new components need on their first step, so the loop
    // measures the steady state.
    engine.Step(1.0f / 60);
    for (auto _ : state) engine.Step(1.0f / 60);
    state.counters["objects"] = 1000;
}
BENCHMARK(BM_Frame1000Objects)->Unit(benchmark::kMicrosecond);

// The baseline for the two benchmarks with 1,000 objects: subtract its time from theirs to get the
// cost of the objects or the routines alone.
void BM_FrameEmpty(benchmark::State& state) {
    Engine engine;
    BootEmpty(engine);
    for (auto _ : state) engine.Step(1.0f / 60);
}
BENCHMARK(BM_FrameEmpty)->Unit(benchmark::kMicrosecond);

// 1,000 routines each waiting for the next frame: the cost of a frame is 1,000 resumes.
void BM_RoutineResume1000(benchmark::State& state) {
    Engine engine;
    BootEmpty(engine);
    for (int i = 0; i < 1000; ++i) {
        auto* t = GameObject::Create("ticker")->AddComponent<Ticker>();
        t->StartRoutine(t->Run());
    }
    // This untimed step gets the first frame after the start out of the way, so every timed frame
    // finds the routines already waiting.
    engine.Step(1.0f / 60);
    for (auto _ : state) engine.Step(1.0f / 60);
    // Turns frame time into resumes per second: at 50 microseconds a frame, for example, 1,000
    // resumes give 20 million items per second.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RoutineResume1000)->Unit(benchmark::kMicrosecond);

// The process id keeps two runs at once apart, and the name keeps the benchmarks of one run apart.
// The library may call a benchmark function several times while it settles on an iteration count,
// so the folder is emptied first and each call starts without an old database.
fs::path BenchFolder(const char* name) {
    auto dir = fs::temp_directory_path() / ("drift-bench-" + std::to_string(::getpid()) + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void BM_SettingsSetInt(benchmark::State& state) {
    auto dir = BenchFolder("set");
    {
        // The inner scope destroys the store before remove_all deletes the folder, so no database
        // file is deleted while still open. The other store benchmarks here are laid out the same
        // way.
        Settings settings(dir / "settings.db");
        int i = 0;
        // The value grows on each pass, so no write repeats the one already stored.
        for (auto _ : state) settings.SetInt("GOLD", ++i);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_SettingsSetInt)->Unit(benchmark::kMicrosecond);

void BM_SettingsGetInt(benchmark::State& state) {
    auto dir = BenchFolder("get");
    {
        Settings settings(dir / "settings.db");
        // Stored before the loop, so the timed reads look up a key that exists.
        settings.SetInt("GOLD", 42);
        for (auto _ : state) benchmark::DoNotOptimize(settings.GetInt("GOLD"));
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_SettingsGetInt)->Unit(benchmark::kMicrosecond);

// The wallet's change of coins: one statement in the store (PlayerDataManager::AddGold).
void BM_WalletAddGold(benchmark::State& state) {
    auto dir = BenchFolder("wallet");
    // The wallet is given no path, so the scratch folder has to be set, and the main settings
    // reset, before PlayerDataManager is constructed.
    Files::SetDataFolder(dir);
    Settings::ResetMain();
    {
        PlayerDataManager data;
        // As Profile::AddGold makes it: the new balance comes back from the same statement.
        int balance = 0;
        for (auto _ : state)
            benchmark::DoNotOptimize(data.AddGold(1, &balance));
    }
    // Resets the shared settings before their folder is deleted, so a later user of them does not
    // carry on with this benchmark's store.
    Settings::ResetMain();
    fs::remove_all(dir);
}
BENCHMARK(BM_WalletAddGold)->Unit(benchmark::kMicrosecond);

// The floor: one prepared statement on a database with the same pragmas and table.
struct RawDb {
    // The object owns the connection and its three statements. They are prepared once, so the
    // loops time binding, running and resetting but no SQL parsing.
    sqlite3* db = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* add = nullptr;
    explicit RawDb(const fs::path& file) {
        sqlite3_open(file.c_str(), &db);
        // Has to run before the prepares below, because SQLite compiles a statement against the
        // existing schema and would reject one that names a table not yet created.
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL,"
                     " type INTEGER NOT NULL, value) WITHOUT ROWID;",
                     nullptr, nullptr, nullptr);
        // An upsert: the first Set inserts the row and later ones overwrite it, so Set needs no
        // check whether the key exists. The type is fixed at 0.
        sqlite3_prepare_v3(db,
                           "INSERT INTO settings (key, type, value) VALUES (?1, 0, ?2) "
                           "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                           -1, SQLITE_PREPARE_PERSISTENT, &put, nullptr);
        sqlite3_prepare_v3(db, "SELECT type, value FROM settings WHERE key = ?1", -1,
                           SQLITE_PREPARE_PERSISTENT, &get, nullptr);
        // Changes nothing when the key is absent, so Set must have stored a row before Add is
        // called.
        sqlite3_prepare_v3(db, "UPDATE settings SET value = value + ?2 WHERE key = ?1", -1,
                           SQLITE_PREPARE_PERSISTENT, &add, nullptr);
    }
    ~RawDb() {
        // The statements go before the connection, since sqlite3_close refuses to close while any
        // of them is unfinalized.
        sqlite3_finalize(add);
        sqlite3_finalize(put);
        sqlite3_finalize(get);
        sqlite3_close(db);
    }
    void Set(int v) {
        // SQLITE_STATIC lets SQLite use the string without copying it, which is valid because a
        // literal lives as long as the program.
        sqlite3_bind_text(put, 1, "GOLD", -1, SQLITE_STATIC);
        sqlite3_bind_int(put, 2, v);
        sqlite3_step(put);
        // The reset ends the finished run; without it the next call could not bind new values to
        // the statement.
        sqlite3_reset(put);
    }
    void Add(int delta) {
        sqlite3_bind_text(add, 1, "GOLD", -1, SQLITE_STATIC);
        sqlite3_bind_int(add, 2, delta);
        sqlite3_step(add);
        sqlite3_reset(add);
    }
    int Get() {
        sqlite3_bind_text(get, 1, "GOLD", -1, SQLITE_STATIC);
        int v = 0;
        // Column 1 is the value, column 0 the type. It is read before the reset, after which the
        // row is no longer available. A missing key leaves v at 0.
        if (sqlite3_step(get) == SQLITE_ROW) v = sqlite3_column_int(get, 1);
        sqlite3_reset(get);
        return v;
    }
};

void BM_RawSqliteSet(benchmark::State& state) {
    auto dir = BenchFolder("rawset");
    {
        RawDb raw(dir / "raw.db");
        int i = 0;
        for (auto _ : state) raw.Set(++i);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_RawSqliteSet)->Unit(benchmark::kMicrosecond);

void BM_RawSqliteGet(benchmark::State& state) {
    auto dir = BenchFolder("rawget");
    {
        RawDb raw(dir / "raw.db");
        raw.Set(42);
        for (auto _ : state) benchmark::DoNotOptimize(raw.Get());
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_RawSqliteGet)->Unit(benchmark::kMicrosecond);

void BM_RawSqliteAdd(benchmark::State& state) {
    auto dir = BenchFolder("rawadd");
    {
        RawDb raw(dir / "raw.db");
        // Creates the row that the timed updates add to; otherwise they would match no row and
        // measure an empty update.
        raw.Set(0);
        for (auto _ : state)
            raw.Add(1);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_RawSqliteAdd)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Set before any benchmark runs, so the engine's log lines do not add to the timings or mix
    // with the results.
    Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
