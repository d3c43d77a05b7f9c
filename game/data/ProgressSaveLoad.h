#pragma once
// The per-level progress list ("wonList.json") and the installed version ("version.json") in
// the data folder, both written through the binary serializer, every write atomic.
//
// Entry k of the list describes level k + 1; every access goes by position.
//
// How the two files stay consistent (docs/data.md has the whole story):
// - A fresh install writes the version first and the list after it; without a version file on
//   disk no list is ever written, so a list without a version file is always old progress.
// - The migration of old progress copies the old list to "wonList.json.premigration" first,
//   then writes the migrated list, then the version, then removes the copy. A start that finds
//   the copy migrates from it again, so a crash at any step ends in the same migrated list.
// - A file that cannot be read now (no descriptor, no permission, an I/O error) is left alone
//   and nothing is written over it this run; only a file that was read and is malformed is
//   moved aside.
// - Marks during play are saved off the frame (Files::Writer), skipped when nothing changed.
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
    static constexpr const char* kMigrationSourceFile = "wonList.json.premigration";
    static constexpr int kLevelCount = 98;
    // Progress of builds without a version file moves up by this many levels.
    static constexpr int kMigrationShift = 8;
    static constexpr int kMigrationWriteAttempts = 3;
    // Both files are a few hundred bytes; anything far larger is not ours.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;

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

    // The stored list once queued saves are written; nothing when the file is missing or
    // cannot be read.
    static std::optional<std::vector<LevelSelectorData>> ReadData();
    // Writes the list now, on this thread.
    static bool SaveData(const std::vector<LevelSelectorData>& dataList);

    // Mark a level and save the list off the frame; nothing is written when the flag was set.
    static void ReachedThisLevel(int currentLevel);
    static void WonThisLevel(int currentLevel);
    // Waits for queued saves (the game calls it when paused and at exit).
    static bool Flush();

    // False while the list on disk must not be written over this run (it could not be read,
    // or the version file that must come first could not be written).
    static bool CanSave();

    static std::filesystem::path WonListPath();
    static std::filesystem::path VersionPath();

    // How files are written; tests swap in a failing writer. Defaults to Files::WriteAtomic.
    static std::function<bool(const std::filesystem::path&, std::string_view)> writeFile;
    // Back to program start: empty list, default writer, queued saves written.
    static void Reset();

private:
    static std::vector<LevelSelectorData> FreshList();
    static void FreshInstall(const std::string& version);
    static bool WriteVersion(const std::string& version);
    // WriteVersion; when it fails, says so (with what happens meanwhile) and holds later saves
    // until the version is written.
    static bool WriteVersionOrWait(const std::string& version, const char* meanwhile);
    // fromSource: `old` was read from the kept copy, which need not be written again.
    static void MigrateFrom(const std::vector<LevelSelectorData>& old, const std::string& version,
                            bool fromSource);
    static bool MarkLevel(int currentLevel, bool won);
    static void QueueSave();
};
