#pragma once
// The per-level progress list ("wonList.json") and the installed version ("version.json") in
// the data folder, both written through the binary serializer, every write atomic.
//
// Entry k of the list describes level k + 1; every access goes by position.
#include "game/data/LevelSelectorData.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ProgressSaveLoad {
public:
    static constexpr const char* kWonListFile = "wonList.json";
    static constexpr const char* kVersionFile = "version.json";
    static constexpr int kLevelCount = 98;
    // Progress of builds without a version file moves up by this many levels.
    static constexpr int kMigrationShift = 8;
    static constexpr int kMigrationWriteAttempts = 3;

    static std::vector<LevelSelectorData> gameDataList;

    // Start-up check and one-time migration, run before the first scene loads. The version
    // text defaults to the running build's.
    static void InitVersion();
    static void InitVersion(const std::string& version);
    // Creates the progress file with every level unreached when there is none.
    static void Init();
    // Progress stored without a version file: old level L becomes level L + 8, and levels
    // 1 to 8 count as reached and won.
    static void CopyFrom104ToNew();
    // Replaces the list with the file's content when there is a readable file.
    static void Load();

    // The stored list; nothing when the file is missing or cannot be read.
    static std::optional<std::vector<LevelSelectorData>> ReadData();
    static bool SaveData(const std::vector<LevelSelectorData>& dataList);

    static void ReachedThisLevel(int currentLevel);
    static void WonThisLevel(int currentLevel);

    static std::filesystem::path WonListPath();
    static std::filesystem::path VersionPath();

    // How files are written; tests swap in a failing writer. Defaults to Files::WriteAtomic.
    static std::function<bool(const std::filesystem::path&, std::string_view)> writeFile;
    // Back to program start: empty list, default writer.
    static void Reset();

private:
    static std::vector<LevelSelectorData> FreshList();
    // An unreadable progress file is moved aside so the fresh list does not overwrite it.
    static void SetAsideUnreadable();
    static bool MarkLevel(int currentLevel, bool won);
};
