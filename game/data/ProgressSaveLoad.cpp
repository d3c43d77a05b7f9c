#include "game/data/ProgressSaveLoad.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "game/data/BinarySerializer.h"

#include <system_error>

#ifndef DRIFT_VERSION_NAME
#define DRIFT_VERSION_NAME "0.0.0"
#endif

namespace fs = std::filesystem;

std::vector<LevelSelectorData> ProgressSaveLoad::gameDataList;
std::function<bool(const fs::path&, std::string_view)> ProgressSaveLoad::writeFile =
    drift::Files::WriteAtomic;

namespace {

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

} // namespace

fs::path ProgressSaveLoad::WonListPath() {
    return drift::Files::DataFolder() / kWonListFile;
}
fs::path ProgressSaveLoad::VersionPath() {
    return drift::Files::DataFolder() / kVersionFile;
}

void ProgressSaveLoad::Reset() {
    gameDataList.clear();
    writeFile = drift::Files::WriteAtomic;
}

std::vector<LevelSelectorData> ProgressSaveLoad::FreshList() {
    std::vector<LevelSelectorData> list;
    list.reserve(kLevelCount);
    for (int level = 1; level <= kLevelCount; ++level)
        list.push_back({level, false, false});
    return list;
}

void ProgressSaveLoad::InitVersion() {
    InitVersion(DRIFT_VERSION_NAME);
}

void ProgressSaveLoad::InitVersion(const std::string& version) {
    const fs::path versionPath = VersionPath();
    if (Exists(versionPath)) {
        std::optional<std::string> stored;
        if (auto bytes = drift::Files::Read(versionPath))
            stored = BinarySerializer::DeserializeText(*bytes);
        if (!stored) {
            drift::Log::Warn("The version file {} cannot be read; it is kept aside",
                             versionPath.string());
            drift::Files::KeepAside(versionPath);
            writeFile(versionPath, BinarySerializer::Serialize(version));
        } else {
            drift::Log::Info("Stored version: {}", *stored);
            // A version file means the progress already has today's layout: only progress
            // from before version files existed is migrated, so an update never shifts it twice.
            if (*stored != version) writeFile(versionPath, BinarySerializer::Serialize(version));
        }
        Init();
        return;
    }

    if (!writeFile(versionPath, BinarySerializer::Serialize(version))) {
        // Without a version file the next start would migrate again, so leave the list alone.
        drift::Log::Error("Could not write {}; progress is left as it is", versionPath.string());
        Init();
        return;
    }
    if (!Exists(WonListPath()))
        Init();
    else
        CopyFrom104ToNew();
}

void ProgressSaveLoad::Init() {
    if (Exists(WonListPath())) return;
    gameDataList = FreshList();
    SaveData(gameDataList);
}

void ProgressSaveLoad::SetAsideUnreadable() {
    const fs::path path = WonListPath();
    drift::Log::Warn("The progress file {} cannot be read; it is kept aside and a fresh list used",
                     path.string());
    drift::Files::KeepAside(path);
}

void ProgressSaveLoad::CopyFrom104ToNew() {
    auto old = ReadData();
    if (!old) {
        if (Exists(WonListPath())) SetAsideUnreadable();
        Init();
        return;
    }

    std::vector<LevelSelectorData> list;
    list.reserve(kLevelCount);
    for (int level = 1; level <= kMigrationShift; ++level)
        list.push_back({level, true, true});
    for (int i = 0; i < kLevelCount - kMigrationShift; ++i) {
        // An old list shorter than 90 entries leaves the rest unreached.
        const bool has = i < static_cast<int>(old->size());
        list.push_back({kMigrationShift + 1 + i, has && (*old)[i].reached, has && (*old)[i].won});
    }

    for (int attempt = 1; attempt <= kMigrationWriteAttempts; ++attempt) {
        if (SaveData(list)) {
            gameDataList = std::move(list);
            drift::Log::Info("Progress migrated to the new level order");
            return;
        }
        drift::Log::Warn("Writing the migrated progress failed (attempt {} of {})", attempt,
                         kMigrationWriteAttempts);
    }
    drift::Log::Error("The migrated progress could not be written; it will be migrated again at "
                      "the next start");
    // Without the version file the next start finds the old list and migrates it once more.
    std::error_code ec;
    fs::remove(VersionPath(), ec);
    gameDataList = std::move(list);
}

void ProgressSaveLoad::Load() {
    const fs::path path = WonListPath();
    drift::Log::Info("{}", path.string());
    if (!Exists(path)) return;
    if (auto list = ReadData()) {
        gameDataList = std::move(*list);
        return;
    }
    SetAsideUnreadable();
    gameDataList = FreshList();
    SaveData(gameDataList);
}

std::optional<std::vector<LevelSelectorData>> ProgressSaveLoad::ReadData() {
    auto bytes = drift::Files::Read(WonListPath());
    if (!bytes) return std::nullopt;
    return BinarySerializer::DeserializeLevelList(*bytes);
}

bool ProgressSaveLoad::SaveData(const std::vector<LevelSelectorData>& dataList) {
    return writeFile(WonListPath(), BinarySerializer::Serialize(dataList));
}

bool ProgressSaveLoad::MarkLevel(int currentLevel, bool won) {
    const int index = currentLevel - 1;
    // Levels past the list are shown locked by the level selector; there is nothing to mark.
    if (index < 0 || index >= static_cast<int>(gameDataList.size())) {
        drift::Log::Warn("No progress entry for level {}", currentLevel);
        return false;
    }
    if (won)
        gameDataList[index].won = true;
    else
        gameDataList[index].reached = true;
    return SaveData(gameDataList);
}

void ProgressSaveLoad::ReachedThisLevel(int currentLevel) {
    MarkLevel(currentLevel, false);
}
void ProgressSaveLoad::WonThisLevel(int currentLevel) {
    MarkLevel(currentLevel, true);
}
