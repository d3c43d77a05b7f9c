#include "game/data/ProgressSaveLoad.h"

#include "engine/core/Files.h"
#include "engine/core/FilesWriter.h"
#include "engine/core/Log.h"
#include "game/data/BinarySerializer.h"

#include <algorithm>
#include <system_error>

#ifndef DRIFT_VERSION_NAME
#define DRIFT_VERSION_NAME "0.0.0"
#endif

namespace fs = std::filesystem;
using drift::Files::ReadStatus;

std::vector<LevelSelectorData> ProgressSaveLoad::gameDataList;
std::function<bool(const fs::path&, std::string_view)> ProgressSaveLoad::writeFile =
    [](const fs::path& path, std::string_view bytes) {
        return drift::Files::WriteAtomic(path, bytes);
    };

namespace {

// Why the list on disk may not be written this run.
enum class Block {
    None,
    // The list exists but could not be read now: each save first tries to read it again.
    ListUnread,
    // The version file could not be written: each save first tries to write it again.
    VersionMissing,
    // Which layout the list on disk has is unknown, or a migration is pending: nothing is
    // written over it before the next start.
    Frozen,
};
Block block = Block::None;
std::string pendingVersion;

// A stored list, or what kept us from it. Ok without a list means "read and malformed".
struct ListRead {
    ReadStatus status = ReadStatus::Missing;
    std::optional<std::vector<LevelSelectorData>> list;
    std::string reason;
    bool malformed() const {
        return status == ReadStatus::TooLarge || (status == ReadStatus::Ok && !list);
    }
};

ListRead ReadList(const fs::path& path) {
    drift::Files::ReadResult r = drift::Files::ReadFile(path, ProgressSaveLoad::kMaxFileBytes);
    ListRead out{r.status, std::nullopt, r.Reason()};
    if (r.ok()) out.list = BinarySerializer::DeserializeLevelList(r.bytes);
    return out;
}

void SetAside(const fs::path& path, const char* what) {
    drift::Log::Warn("The {} {} cannot be read; it is kept aside", what, path.string());
    drift::Files::KeepAside(path);
    drift::Files::Writer::Main().Forget(path);
}

void RemoveMigrationSource() {
    const fs::path source = drift::Files::DataFolder() / ProgressSaveLoad::kMigrationSourceFile;
    std::error_code ec;
    if (fs::remove(source, ec) || !ec) return;
    drift::Log::Warn("Could not remove {}: {}", source.string(), ec.message());
}

// Entry by entry, a flag set in either list stays set.
void MergeInto(std::vector<LevelSelectorData>& memory, const std::vector<LevelSelectorData>& disk) {
    if (memory.size() < disk.size()) memory.resize(disk.size());
    for (std::size_t i = 0; i < disk.size(); ++i) {
        memory[i].level = disk[i].level;
        memory[i].reached = memory[i].reached || disk[i].reached;
        memory[i].won = memory[i].won || disk[i].won;
    }
}

} // namespace

fs::path ProgressSaveLoad::WonListPath() {
    return drift::Files::DataFolder() / kWonListFile;
}
fs::path ProgressSaveLoad::VersionPath() {
    return drift::Files::DataFolder() / kVersionFile;
}

void ProgressSaveLoad::Reset() {
    Flush();
    drift::Files::Writer::Main().ForgetAll();
    gameDataList.clear();
    writeFile = [](const fs::path& path, std::string_view bytes) {
        return drift::Files::WriteAtomic(path, bytes);
    };
    block = Block::None;
    pendingVersion.clear();
}

bool ProgressSaveLoad::CanSave() {
    return block == Block::None;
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

bool ProgressSaveLoad::WriteVersion(const std::string& version) {
    return writeFile(VersionPath(), BinarySerializer::Serialize(version));
}

bool ProgressSaveLoad::WriteVersionOrWait(const std::string& version, const char* meanwhile) {
    if (WriteVersion(version)) return true;
    drift::Log::Error("Could not write {}; {}", VersionPath().string(), meanwhile);
    // Every later save tries the version first and writes nothing before it is there.
    block = Block::VersionMissing;
    pendingVersion = version;
    return false;
}

void ProgressSaveLoad::InitVersion(const std::string& version) {
    const fs::path versionPath = VersionPath();
    drift::Files::ReadResult stored = drift::Files::ReadFile(versionPath, kMaxFileBytes);

    if (stored.status == ReadStatus::Unavailable) {
        // Without knowing whether the version file is there, a migration could be started
        // twice or skipped: this run shows what is stored and writes nothing over it.
        drift::Log::Warn("The version file {} cannot be read now ({}); progress is left as it "
                         "is and this run's progress is not saved",
                         versionPath.string(), stored.Reason());
        auto list = ReadList(WonListPath()).list;
        gameDataList = list ? std::move(*list) : FreshList();
        block = Block::Frozen;
        return;
    }

    if (stored.status != ReadStatus::Missing) {
        std::optional<std::string> text;
        if (stored.ok()) text = BinarySerializer::DeserializeText(stored.bytes);
        if (!text) {
            SetAside(versionPath, "version file");
        } else {
            drift::Log::Info("Stored version: {}", *text);
            // The version is written last in a migration, so its copy of the old list is done.
            RemoveMigrationSource();
        }
        // A version file means the progress already has today's layout: only progress from
        // before version files existed is migrated, so an update never shifts it twice.
        Init();
        if (text != version && !WriteVersion(version))
            drift::Log::Warn("The running version could not be recorded; it is tried again at "
                             "the next start");
        return;
    }

    // No version file: an interrupted migration, old progress, or a fresh install.
    const fs::path sourcePath = drift::Files::DataFolder() / kMigrationSourceFile;
    ListRead source = ReadList(sourcePath);
    if (source.list) {
        drift::Log::Info("Finishing the migration of the old progress");
        MigrateFrom(*source.list, version, true);
        return;
    }
    if (source.status == ReadStatus::Unavailable) {
        drift::Log::Warn("The old progress {} cannot be read now ({}); it is migrated at a later "
                         "start and this run's progress is not saved",
                         sourcePath.string(), source.reason);
        gameDataList = FreshList();
        block = Block::Frozen;
        return;
    }
    if (source.malformed()) SetAside(sourcePath, "copy of the old progress");

    ListRead old = ReadList(WonListPath());
    if (old.list) {
        MigrateFrom(*old.list, version, false);
    } else if (old.status == ReadStatus::Unavailable) {
        drift::Log::Warn("The progress file {} cannot be read now ({}); it is left as it is and "
                         "this run's progress is not saved",
                         WonListPath().string(), old.reason);
        gameDataList = FreshList();
        block = Block::Frozen;
    } else {
        if (old.malformed()) SetAside(WonListPath(), "progress file");
        FreshInstall(version);
    }
}

void ProgressSaveLoad::FreshInstall(const std::string& version) {
    gameDataList = FreshList();
    // The version goes first: a list on disk without a version file would be taken for old
    // progress and migrated at the next start.
    if (!WriteVersionOrWait(version, "progress is kept in memory until it can be")) return;
    SaveData(gameDataList);
}

void ProgressSaveLoad::Init() {
    ListRead stored = ReadList(WonListPath());
    if (stored.list) {
        gameDataList = std::move(*stored.list);
        return;
    }
    if (stored.status == ReadStatus::Unavailable) {
        drift::Log::Warn("The progress file {} cannot be read now ({}); it is left as it is",
                         WonListPath().string(), stored.reason);
        gameDataList = FreshList();
        block = Block::ListUnread;
        return;
    }
    if (stored.malformed()) return; // Load sets it aside
    gameDataList = FreshList();
    SaveData(gameDataList);
}

void ProgressSaveLoad::CopyFrom104ToNew() {
    auto old = ReadList(WonListPath()).list;
    MigrateFrom(old.value_or(std::vector<LevelSelectorData>{}), DRIFT_VERSION_NAME, false);
}

void ProgressSaveLoad::MigrateFrom(const std::vector<LevelSelectorData>& old,
                                   const std::string& version, bool fromSource) {
    std::vector<LevelSelectorData> list;
    list.reserve(kLevelCount);
    for (int level = 1; level <= kMigrationShift; ++level)
        list.push_back({level, true, true});
    for (int i = 0; i < kLevelCount - kMigrationShift; ++i) {
        // An old list shorter than 90 entries leaves the rest unreached.
        const bool has = i < static_cast<int>(old.size());
        list.push_back({kMigrationShift + 1 + i, has && old[i].reached, has && old[i].won});
    }
    gameDataList = list;

    // Keep the old list where a later start finds it, so the migration can always be done again
    // from the same source, whatever the list on disk holds by then.
    const fs::path sourcePath = drift::Files::DataFolder() / kMigrationSourceFile;
    if (!fromSource && !writeFile(sourcePath, BinarySerializer::Serialize(old))) {
        drift::Log::Error("Could not keep a copy of the old progress; it will be migrated at the "
                          "next start");
        block = Block::Frozen;
        return;
    }

    bool saved = false;
    for (int attempt = 1; attempt <= kMigrationWriteAttempts && !saved; ++attempt) {
        saved = SaveData(list);
        if (!saved)
            drift::Log::Warn("Writing the migrated progress failed (attempt {} of {})", attempt,
                             kMigrationWriteAttempts);
    }
    if (!saved) {
        drift::Log::Error("The migrated progress could not be written; it will be migrated again "
                          "at the next start");
        block = Block::Frozen;
        return;
    }
    // Written last: from here on the list on disk counts as migrated.
    if (!WriteVersionOrWait(version, "the migration is finished later")) return;
    RemoveMigrationSource();
    drift::Log::Info("Progress migrated to the new level order");
}

void ProgressSaveLoad::Load() {
    const fs::path path = WonListPath();
    drift::Log::Info("{}", path.string());
    if (block == Block::Frozen) return;
    ListRead stored = ReadList(path);
    if (stored.list) {
        gameDataList = std::move(*stored.list);
        if (block == Block::ListUnread) block = Block::None;
        return;
    }
    if (stored.status == ReadStatus::Missing) return;
    if (stored.status == ReadStatus::Unavailable) {
        drift::Log::Warn("The progress file {} cannot be read now ({}); it is left as it is and "
                         "this run's progress is kept in memory until it can be read",
                         path.string(), stored.reason);
        if (gameDataList.empty()) gameDataList = FreshList();
        if (block == Block::None) block = Block::ListUnread;
        return;
    }
    drift::Log::Warn("The progress file {} cannot be read; it is kept aside and a fresh list used",
                     path.string());
    drift::Files::KeepAside(path);
    drift::Files::Writer::Main().Forget(path);
    gameDataList = FreshList();
    if (block == Block::ListUnread) block = Block::None;
    QueueSave();
}

std::optional<std::vector<LevelSelectorData>> ProgressSaveLoad::ReadData() {
    Flush(); // what is stored includes the saves still queued
    return ReadList(WonListPath()).list;
}

bool ProgressSaveLoad::SaveData(const std::vector<LevelSelectorData>& dataList) {
    // A queued save still to run would put older content over this one.
    drift::Files::Writer& queue = drift::Files::Writer::Main();
    queue.Drain();
    queue.Forget(WonListPath());
    return writeFile(WonListPath(), BinarySerializer::Serialize(dataList));
}

void ProgressSaveLoad::QueueSave() {
    if (block == Block::Frozen) return;
    if (block == Block::ListUnread) {
        ListRead stored = ReadList(WonListPath());
        if (stored.status == ReadStatus::Unavailable) {
            drift::Log::Warn("The progress file {} still cannot be read ({}); not saved",
                             WonListPath().string(), stored.reason);
            return;
        }
        if (stored.list) MergeInto(gameDataList, *stored.list);
        if (stored.malformed()) SetAside(WonListPath(), "progress file");
        block = Block::None;
    }
    if (block == Block::VersionMissing) {
        if (!WriteVersion(pendingVersion)) {
            drift::Log::Warn("{} still cannot be written; progress not saved",
                             VersionPath().string());
            return;
        }
        block = Block::None;
        RemoveMigrationSource();
    }
    auto write = writeFile;
    drift::Files::Writer::Main().Write(
        WonListPath(), BinarySerializer::Serialize(gameDataList),
        [write](const fs::path& p, const std::string& bytes) { return write(p, bytes); });
}

bool ProgressSaveLoad::Flush() {
    return drift::Files::Writer::Main().Drain();
}

bool ProgressSaveLoad::MarkLevel(int currentLevel, bool won) {
    const int index = currentLevel - 1;
    // Levels past the list are shown locked by the level selector; there is nothing to mark.
    if (index < 0 || index >= static_cast<int>(gameDataList.size())) {
        drift::Log::Warn("No progress entry for level {}", currentLevel);
        return false;
    }
    bool& flag = won ? gameDataList[index].won : gameDataList[index].reached;
    if (flag) return true; // nothing changes, nothing is written
    flag = true;
    QueueSave();
    return true;
}

void ProgressSaveLoad::ReachedThisLevel(int currentLevel) {
    MarkLevel(currentLevel, false);
}
void ProgressSaveLoad::WonThisLevel(int currentLevel) {
    MarkLevel(currentLevel, true);
}
