// The run that the fault-injection and kill loops break, and the clean restart that checks
// what it left. Plays the real game headless.
//
//   drift_fault_run seed  DATA   an old player's data: progress without a version file,
//                                coins, keys and a level record in the settings
//   drift_fault_run play  DATA ASSETS   migrates that progress, wins levels 9 to 11, pays
//                                coins (once while a second writer holds the settings) and a key
//   drift_fault_run check DATA ASSETS   starts the game again and prints every store
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/FilesWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/Game.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/data/BinarySerializer.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/Profile.h"
#include "game/data/ProgressSaveLoad.h"
#include "platform/FakeServices.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kFirst = 9, kLast = 11; // old levels 1 to 3, unplayed in the old progress

// Old level L (entry L - 1): the first four unplayed, the rest reached when odd, won when a
// multiple of 3.
std::vector<LevelSelectorData> OldProgress() {
    std::vector<LevelSelectorData> list;
    for (int level = 1; level <= 98; ++level)
        list.push_back({level, level > 4 && level % 2 == 1, level > 4 && level % 3 == 0});
    return list;
}

int Seed(const fs::path& data) {
    fs::create_directories(data);
    if (!drift::Files::WriteAtomic(data / ProgressSaveLoad::kWonListFile,
                                   BinarySerializer::Serialize(OldProgress())))
        return 1;
    drift::Settings settings(data / "settings.db");
    DataLevel record;
    record.level = record.displayLevel = record.maxLevelReached = 4;
    const bool ok =
        settings.SetInt(PlayerDataManager::KEY_GOLD, 500) == drift::Settings::Result::Stored &&
        settings.SetInt(PlayerDataManager::KEY_KEY, 1) == drift::Settings::Result::Stored &&
        settings.SetString(PlayerDataManager::KEY_DATA_LEVEL, record.ToJson()) ==
            drift::Settings::Result::Stored &&
        settings.SetInt(PlayerDataManager::KEY_DATA_MAX_LEVEL_REACHED, 4) ==
            drift::Settings::Result::Stored;
    return ok ? 0 : 1;
}

void Say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// The outside services are the scripted fakes: what is under test is the game's own stores.
int Play(drift::Engine& engine, drift::platform::Services& services) {
    drift::game::GameOptions options;
    options.headless = true;
    options.autoplay = true;
    options.firstLevel = kFirst;
    options.lastLevel = kLast;
    options.startOverlaySeconds = 0;
    drift::game::Install(engine, options, services);
    const int played = drift::game::RunAutoplay(engine, options);
    GameManager* gm = GameManager::Instance;
    if (!gm) return 1;

    for (int payment = 0; payment < 3; ++payment) {
        if (payment == 1) {
            // A second writer holds the database: the payment must fail clearly, not freeze
            // the frame for seconds nor report coins that are not there.
            sqlite3* other = nullptr;
            const std::string file = (drift::Files::DataFolder() / "settings.db").string();
            if (sqlite3_open(file.c_str(), &other) == SQLITE_OK &&
                sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
                // A write makes sure the lock is held (SQLite opens read-only when it must).
                sqlite3_exec(other, "UPDATE settings SET value = value WHERE key = 'GOLD'", nullptr,
                             nullptr, nullptr) == SQLITE_OK) {
                Say("paying gold");
                if (gm->Profile().AddGold(100, "end_game")) Say("paid gold");
                if (sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
                    drift::Log::Warn("The second writer could not commit: {}",
                                     sqlite3_errmsg(other));
            } else {
                drift::Log::Warn("The second writer could not start: {}",
                                 other ? sqlite3_errmsg(other) : "no connection");
            }
            sqlite3_close(other);
        }
        Say("paying gold");
        if (gm->Profile().AddGold(100, "end_game")) Say("paid gold");
    }
    Say("paying key");
    if (gm->Profile().AddKey(1, "chest")) Say("paid key");
    ProgressSaveLoad::Flush();
    return played;
}

int Check(drift::Engine& engine, drift::platform::Services& services) {
    drift::game::GameOptions options;
    options.headless = true;
    options.startOverlaySeconds = 0;
    drift::game::Install(engine, options, services);
    for (int frame = 0; frame < 600; ++frame) {
        GameManager* gm = GameManager::Instance;
        if (gm && !gm->IsLevelLoading && gm->CurrentLevelManager()) break;
        engine.Step(1.0f / 60.0f);
    }
    ProgressSaveLoad::Flush();

    const fs::path data = drift::Files::DataFolder();
    std::string flags;
    if (auto bytes = drift::Files::Read(data / ProgressSaveLoad::kWonListFile))
        if (auto list = BinarySerializer::DeserializeLevelList(*bytes))
            for (const LevelSelectorData& e : *list)
                flags += static_cast<char>('0' + (e.reached ? 1 : 0) + (e.won ? 2 : 0));
    std::printf("list %s\n", flags.empty() ? "-" : flags.c_str());
    std::string version = "-";
    if (auto bytes = drift::Files::Read(data / ProgressSaveLoad::kVersionFile))
        version = BinarySerializer::DeserializeText(*bytes).value_or("?");
    std::printf("version %s\n", version.c_str());

    drift::Settings& settings = drift::Settings::Main();
    std::printf("gold %d\n", settings.GetInt(PlayerDataManager::KEY_GOLD, -1));
    std::printf("key %d\n", settings.GetInt(PlayerDataManager::KEY_KEY, -1));
    const auto record = DataLevel::FromJson(settings.GetString(PlayerDataManager::KEY_DATA_LEVEL));
    std::printf("record %d\n", record ? record->level : -1);
    std::printf("max %d\n", settings.GetInt(PlayerDataManager::KEY_DATA_MAX_LEVEL_REACHED, -1));

    std::string integrity = "?";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((data / "settings.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            integrity = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    std::printf("integrity %s\n", integrity.c_str());

    std::string aside;
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
            aside += " " + entry.path().filename().string();
    std::printf("aside%s\n", aside.empty() ? " -" : aside.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s seed|play|check DATA [ASSETS]\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const fs::path data = argv[2];
    if (mode == "seed") return Seed(data);
    if (argc < 4) return 2;
    drift::Files::SetDataFolder(data);
    drift::Assets::SetRoot(argv[3]);
    drift::platform::FakeServices fakes;
    drift::Engine engine;
    if (mode == "play") return Play(engine, fakes.services());
    if (mode == "check") return Check(engine, fakes.services());
    return 2;
}
