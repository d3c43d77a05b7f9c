// The progress list and version file: fresh install, the one-time migration, damaged files,
// failing writes and a process killed while saving.
#include "support/GameHarness.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "game/data/BinarySerializer.h"
#include "game/data/ProgressSaveLoad.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using drift::test::GameHarness;
using drift::test::HarnessOptions;

namespace {

// The build defines the version name, so the checks follow the running build and need no edit at a
// new release.
constexpr const char* kVersion = DRIFT_VERSION_NAME;

// Leaves the install step to the test, so that it can place files in the data folder first or call
// InitVersion itself.
HarnessOptions NotStarted() {
    HarnessOptions options;
    options.install = false;
    return options;
}

// Old progress: level L reached when L is odd or a multiple of 4, won when a multiple of 3.
std::vector<LevelSelectorData> OldList(int count) {
    // The two flags follow different patterns so that a swap or a shift shows. Level 1 is reached
    // only, 2 is neither, 3 is both, 4 is reached only and 6 is won without being reached.
    std::vector<LevelSelectorData> list;
    for (int level = 1; level <= count; ++level)
        list.push_back({level, level % 2 == 1 || level % 4 == 0, level % 3 == 0});
    return list;
}

// A missing or unreadable file gives an empty list, so a caller fails on the size or the
// comparison and never touches an absent value.
std::vector<LevelSelectorData> StoredList(const GameHarness& game) {
    auto bytes = game.ReadDataFile(ProgressSaveLoad::kWonListFile);
    if (!bytes) return {};
    return BinarySerializer::DeserializeLevelList(*bytes).value_or(
        std::vector<LevelSelectorData>{});
}

std::optional<std::string> StoredVersion(const GameHarness& game) {
    auto bytes = game.ReadDataFile(ProgressSaveLoad::kVersionFile);
    return bytes ? BinarySerializer::DeserializeText(*bytes) : std::nullopt;
}

bool HasKeptAside(const GameHarness& game, const std::string& name) {
    // Only the start of the name is compared, because the file set aside may carry more text after
    // ".corrupt".
    for (const auto& entry : std::filesystem::directory_iterator(game.dataFolder()))
        if (entry.path().filename().string().starts_with(name + ".corrupt")) return true;
    return false;
}

// A start whose writes stop at the k-th (counting from 1), as if the process died there.
void StartDyingAtWrite(int k) {
    int writes = 0;
    auto realWrite = ProgressSaveLoad::writeFile;
    ProgressSaveLoad::writeFile = [&writes, k, realWrite](const std::filesystem::path& path,
                                                          std::string_view bytes) {
        // The count goes up before the test, so with k = 1 nothing is written and with k = 3 two
        // writes pass. Every later write is refused too, since a dead process writes nothing more.
        return ++writes < k && realWrite(path, bytes);
    };
    ProgressSaveLoad::InitVersion(kVersion);
    // Reset has to bring back the real writer before this function returns: the lambda refers to
    // the local counter, and the next start must be able to write. It also clears the state in
    // memory, as a new process would begin.
    ProgressSaveLoad::Reset();
}

// The list a migration of `old` must give.
std::vector<LevelSelectorData> Migrated(const std::vector<LevelSelectorData>& old) {
    std::vector<LevelSelectorData> list;
    for (int level = 1; level <= 98; ++level) {
        // Old entries are counted from 0 and move up eight levels, so new level 9 takes old[0] and
        // level 98 takes old[89]. An old list of 95 loses its last five entries, and one of 20 has
        // nothing to give from level 29 on.
        const int from = level - 9;
        // For levels 1 to 8 the index is negative, and this flag keeps it from being used; those
        // levels count as reached and won.
        const bool has = level > 8 && from < static_cast<int>(old.size());
        list.push_back({level, level <= 8 || (has && old[from].reached),
                        level <= 8 || (has && old[from].won)});
    }
    return list;
}

std::vector<LevelSelectorData> Unplayed() {
    std::vector<LevelSelectorData> list;
    for (int level = 1; level <= 98; ++level)
        list.push_back({level, false, false});
    return list;
}

// Lowers the descriptor limit so that the next open fails with EMFILE, as in a process that
// has run out of descriptors; restored when it goes out of scope.
class NoFreeDescriptor {
public:
    NoFreeDescriptor() {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        // dup returns the lowest unused descriptor. If 0 to 6 are open it gives 7, and a limit of
        // 7 then allows only 0 to 6, all taken, so the next open must fail.
        const int lowestFree = ::dup(0);
        ::close(lowestFree);
        rlimit low = saved_;
        // Only the soft limit is lowered. The hard limit stays as it was, which lets an ordinary
        // process raise the soft one again in the destructor.
        low.rlim_cur = static_cast<rlim_t>(lowestFree);
        ::setrlimit(RLIMIT_NOFILE, &low);
    }
    ~NoFreeDescriptor() { ::setrlimit(RLIMIT_NOFILE, &saved_); }

private:
    rlimit saved_{};
};

TEST(ProgressSaveLoad, AFreshInstallThatCouldNotWriteItsVersionIsNotTakenForOldProgress) {
    GameHarness game(NotStarted());
    // Stopping at 1 leaves no file at all, and stopping at 2 leaves a version without a list. The
    // order matters: a list without a version looks like old progress, and the next start would
    // mark levels 1 to 8 as won.
    for (int dyingAt : {1, 2}) { // the version write, then the list write
        SCOPED_TRACE(dyingAt);
        StartDyingAtWrite(dyingAt);
        ProgressSaveLoad::InitVersion(kVersion);
        ProgressSaveLoad::Load();
        EXPECT_EQ(StoredList(game), Unplayed()) << "no level is won by a restart";
        EXPECT_EQ(StoredVersion(game), kVersion);
        // Both files go and the memory is cleared, so the second round is a fresh install again in
        // the same folder.
        std::filesystem::remove(game.DataFile(ProgressSaveLoad::kWonListFile));
        std::filesystem::remove(game.DataFile(ProgressSaveLoad::kVersionFile));
        ProgressSaveLoad::Reset();
    }
}

TEST(ProgressSaveLoad, AFreshInstallKeepsItsProgressInMemoryUntilTheVersionCanBeWritten) {
    GameHarness game(NotStarted());
    auto realWrite = ProgressSaveLoad::writeFile;
    bool versionFails = true;
    ProgressSaveLoad::writeFile = [&](const std::filesystem::path& path, std::string_view bytes) {
        // Only the version write fails. The list could be written, so its absence below is a
        // decision of the code and not a result of the fault.
        if (versionFails && path.filename() == ProgressSaveLoad::kVersionFile) return false;
        return realWrite(path, bytes);
    };
    ProgressSaveLoad::InitVersion(kVersion);
    ProgressSaveLoad::ReachedThisLevel(1);
    EXPECT_FALSE(game.HasDataFile(ProgressSaveLoad::kWonListFile))
        << "a list without a version file would be migrated at the next start";
    versionFails = false;
    // The next mark tries the version again and, once that is stored, writes the list with both
    // marks, the earlier one having been held in memory.
    ProgressSaveLoad::WonThisLevel(1);
    EXPECT_EQ(StoredVersion(game), kVersion);
    const auto stored = StoredList(game);
    ASSERT_EQ(stored.size(), 98u);
    EXPECT_TRUE(stored[0].reached && stored[0].won) << "the marks made meanwhile are kept";
}

TEST(ProgressSaveLoad, AMigrationCutShortAtAnyWriteEndsInTheSameListAtTheNextStart) {
    const auto old = OldList(90);
    // After 1 the old list is alone and the migration simply starts over. After 2 the copy exists
    // beside the old list. After 3 the new list is in place without a version, and only the copy
    // tells that it has already moved; migrating it again would shift by sixteen. At 4 all three
    // writes succeed.
    for (int dyingAt = 1; dyingAt <= 4; ++dyingAt) { // the copy, the list, the version, none
        SCOPED_TRACE(dyingAt);
        GameHarness game(NotStarted());
        game.WriteDataFile(ProgressSaveLoad::kWonListFile, BinarySerializer::Serialize(old));
        StartDyingAtWrite(dyingAt);

        // The first start finishes the migration and the second must leave it alone, which catches
        // a shift applied twice.
        for (int start = 0; start < 2; ++start) {
            ProgressSaveLoad::InitVersion(kVersion);
            ProgressSaveLoad::Load();
            EXPECT_EQ(StoredList(game), Migrated(old)) << "start " << start;
            EXPECT_EQ(ProgressSaveLoad::gameDataList, Migrated(old));
            EXPECT_EQ(StoredVersion(game), kVersion);
            // The copy of the old list must be gone in the end, or a later start could take it for
            // an unfinished migration.
            EXPECT_FALSE(game.HasDataFile(ProgressSaveLoad::kMigrationSourceFile));
            ProgressSaveLoad::Reset();
        }
    }
}

TEST(ProgressSaveLoad, AProgressFileThatCannotBeOpenedNowIsLeftAloneAndLaterMarksAreKept) {
    GameHarness game(NotStarted());
    const auto progress = OldList(98);
    game.WriteDataFile(ProgressSaveLoad::kVersionFile, BinarySerializer::Serialize(kVersion));
    game.WriteDataFile(ProgressSaveLoad::kWonListFile, BinarySerializer::Serialize(progress));
    const auto bytesBefore = game.ReadDataFile(ProgressSaveLoad::kWonListFile);
    ProgressSaveLoad::InitVersion(kVersion);
    {
        // The shortage covers both the load and the mark, so the mark is made while the stored
        // list is still unknown. Leaving the block gives the descriptors back.
        NoFreeDescriptor exhausted;
        ProgressSaveLoad::Load();
        ProgressSaveLoad::ReachedThisLevel(2);
    }
    EXPECT_TRUE(drift::Log::Contains(drift::LogLevel::Warning, "cannot be read now"));
    // Saving at this point would replace 98 levels of progress with a list that knows only the new
    // mark.
    EXPECT_EQ(game.ReadDataFile(ProgressSaveLoad::kWonListFile), bytesBefore)
        << "nothing is written over progress that could not be read";
    // A file that cannot be opened is not a damaged one, so it is not renamed either.
    EXPECT_FALSE(HasKeptAside(game, ProgressSaveLoad::kWonListFile));

    // Once the file can be read again, it and this run's marks are saved together.
    ProgressSaveLoad::ReachedThisLevel(6);
    auto expected = progress;
    expected[1].reached = expected[5].reached = true;
    EXPECT_EQ(StoredList(game), expected);
}

TEST(ProgressSaveLoad, MarksThatChangeNothingWriteNothingAndABurstIsOneWrite) {
    GameHarness game(NotStarted());
    ProgressSaveLoad::InitVersion(kVersion);
    // Lets the writes of the fresh install finish before counting begins, so they are not added to
    // listWrites.
    ProgressSaveLoad::Flush();
    int listWrites = 0;
    auto realWrite = ProgressSaveLoad::writeFile;
    ProgressSaveLoad::writeFile = [&](const std::filesystem::path& path, std::string_view bytes) {
        if (path.filename() == ProgressSaveLoad::kWonListFile) ++listWrites;
        return realWrite(path, bytes);
    };
    ProgressSaveLoad::ReachedThisLevel(1);
    // Saves are queued, so the count and the file are certain only after Flush has waited for
    // them.
    ProgressSaveLoad::Flush();
    EXPECT_EQ(listWrites, 1);
    for (int i = 0; i < 5; ++i)
        ProgressSaveLoad::ReachedThisLevel(1);
    ProgressSaveLoad::Flush();
    EXPECT_EQ(listWrites, 1) << "entering the same lobby again writes nothing";

    // 59 marks each change the list. A save still waiting is replaced by a newer one of the same
    // file, so far fewer than 59 writes are needed, and level 60 at index 59 proves that the
    // newest state was not the one dropped.
    for (int level = 2; level <= 60; ++level)
        ProgressSaveLoad::WonThisLevel(level);
    ProgressSaveLoad::Flush();
    EXPECT_LT(listWrites, 30) << "queued saves of one file are merged";
    EXPECT_TRUE(StoredList(game).at(59).won) << "and the last one is what is stored";
}

TEST(ProgressSaveLoad, QueuedSavesAreOnDiskWhenTheAppIsPaused) {
    GameHarness game;
    ASSERT_TRUE(game.WaitForLobby());
    // A slow disk: without draining, the save would still be on its way after the pause.
    auto realWrite = ProgressSaveLoad::writeFile;
    ProgressSaveLoad::writeFile = [realWrite](const std::filesystem::path& path,
                                              std::string_view bytes) {
        ::usleep(150 * 1000);
        return realWrite(path, bytes);
    };
    // The mark returns with its save still queued behind a write of 150 ms, so the pause that
    // follows has to wait for it. An app may be killed while paused, which would lose anything
    // left in the queue.
    ProgressSaveLoad::WonThisLevel(7);
    game.engine().SetApplicationPaused(true);
    const auto stored = BinarySerializer::DeserializeLevelList(
        drift::Files::Read(game.DataFile(ProgressSaveLoad::kWonListFile)).value_or(""));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->at(6).won);
}

TEST(ProgressSaveLoad, AFreshInstallWritesTheVersionAndAnUnplayedListThatTheLobbyMarks) {
    // Runs the whole start through the harness, with installation, so the version, the fresh list
    // and the lobby's mark come from the game's own order of calls.
    GameHarness game;
    ASSERT_TRUE(game.WaitForLobby());
    EXPECT_EQ(StoredVersion(game), kVersion);
    const auto stored = StoredList(game);
    ASSERT_EQ(stored.size(), 98u);
    for (int i = 0; i < 98; ++i) {
        EXPECT_EQ(stored[i].level, i + 1);
        EXPECT_EQ(stored[i].reached, i == 0) << "only level 1, by entering its lobby";
        EXPECT_FALSE(stored[i].won);
    }
}

TEST(ProgressSaveLoad, ProgressWithoutAVersionFileMovesUpEightLevels) {
    // 90 old levels fill the new list exactly, 95 push five entries off its end, and 20 leave
    // levels 29 to 98 unplayed.
    for (int oldCount : {90, 95, 20}) {
        GameHarness game(NotStarted());
        game.WriteDataFile(ProgressSaveLoad::kWonListFile,
                           BinarySerializer::Serialize(OldList(oldCount)));
        game.Install();
        ASSERT_TRUE(game.WaitForLobby());

        EXPECT_EQ(StoredVersion(game), kVersion);
        const auto stored = StoredList(game);
        ASSERT_EQ(stored.size(), 98u);
        const auto old = OldList(oldCount);
        for (int level = 1; level <= 98; ++level) {
            const LevelSelectorData& entry = stored[level - 1];
            EXPECT_EQ(entry.level, level);
            if (level <= 8) {
                EXPECT_TRUE(entry.reached && entry.won) << "level " << level;
            } else if (level - 8 <= oldCount) {
                // New level 9 is compared with old[0], and so on up. The branch above keeps this
                // index from going below zero, and the condition keeps it inside the old list.
                EXPECT_EQ(entry.reached, old[level - 9].reached) << "level " << level;
                EXPECT_EQ(entry.won, old[level - 9].won) << "level " << level;
            } else {
                EXPECT_FALSE(entry.reached || entry.won) << "level " << level << " of " << oldCount;
            }
        }
    }
}

TEST(ProgressSaveLoad, ASecondStartOfTheSameBuildChangesNothing) {
    GameHarness game(NotStarted());
    game.WriteDataFile(ProgressSaveLoad::kWonListFile, BinarySerializer::Serialize(OldList(90)));
    ProgressSaveLoad::InitVersion(kVersion);
    // Raw bytes are kept instead of decoded lists, so even a rewrite in a different form would be
    // noticed.
    const auto listAfterFirst = game.ReadDataFile(ProgressSaveLoad::kWonListFile);
    const auto versionAfterFirst = game.ReadDataFile(ProgressSaveLoad::kVersionFile);

    ProgressSaveLoad::Reset();
    ProgressSaveLoad::InitVersion(kVersion);
    ProgressSaveLoad::Load();
    EXPECT_EQ(game.ReadDataFile(ProgressSaveLoad::kWonListFile), listAfterFirst);
    EXPECT_EQ(game.ReadDataFile(ProgressSaveLoad::kVersionFile), versionAfterFirst);
    EXPECT_EQ(ProgressSaveLoad::gameDataList.size(), 98u);
}

TEST(ProgressSaveLoad, AnUpdateFromAnotherVersionDoesNotMigrateAgain) {
    GameHarness game(NotStarted());
    const auto progress = OldList(98);
    game.WriteDataFile(ProgressSaveLoad::kWonListFile, BinarySerializer::Serialize(progress));
    // A version file is present, whatever build it names, and that is enough to stop the
    // migration; only its absence means old progress.
    game.WriteDataFile(ProgressSaveLoad::kVersionFile, BinarySerializer::Serialize("1.0.4"));
    ProgressSaveLoad::InitVersion(kVersion);
    ProgressSaveLoad::Load();
    EXPECT_EQ(StoredList(game), progress);
    EXPECT_EQ(ProgressSaveLoad::gameDataList, progress);
    EXPECT_EQ(StoredVersion(game), kVersion) << "the running build is recorded";
}

TEST(ProgressSaveLoad, AnUnreadableProgressFileIsKeptAsideAndAFreshListUsed) {
    const std::string good = BinarySerializer::Serialize(OldList(98));
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Covers a list that breaks off partway, bytes that were never a list, and a file with nothing
    // in it. An existing but empty file counts as damaged, not as a fresh install.
    for (const Case& c : {Case{"cut in half", good.substr(0, good.size() / 2)},
                          Case{"garbage", std::string(600, '\x5a')}, Case{"empty", ""}}) {
        GameHarness game(NotStarted());
        // With the current version on disk the start has no reason to migrate, so whatever happens
        // to the list comes from its damage alone.
        game.WriteDataFile(ProgressSaveLoad::kVersionFile, BinarySerializer::Serialize(kVersion));
        const auto versionBefore = game.ReadDataFile(ProgressSaveLoad::kVersionFile);
        game.WriteDataFile(ProgressSaveLoad::kWonListFile, c.bytes);
        game.Install();
        ASSERT_TRUE(game.WaitForLobby()) << c.what;

        EXPECT_TRUE(drift::Log::Contains(drift::LogLevel::Warning, "cannot be read")) << c.what;
        EXPECT_TRUE(HasKeptAside(game, ProgressSaveLoad::kWonListFile)) << c.what;
        const auto stored = StoredList(game);
        ASSERT_EQ(stored.size(), 98u) << c.what;
        EXPECT_TRUE(stored[0].reached);
        // A migration would have marked level 2 as reached, so this tells a fresh list from a
        // migrated one. Level 1 is no use for that, since entering its lobby marks it anyway.
        EXPECT_FALSE(stored[1].reached || stored[8].won) << "nothing migrated: " << c.what;
        EXPECT_EQ(game.ReadDataFile(ProgressSaveLoad::kVersionFile), versionBefore) << c.what;
    }
}

TEST(ProgressSaveLoad, AnUnreadableVersionFileIsReplacedWithoutMigrating) {
    GameHarness game(NotStarted());
    const auto progress = OldList(98);
    game.WriteDataFile(ProgressSaveLoad::kWonListFile, BinarySerializer::Serialize(progress));
    game.WriteDataFile(ProgressSaveLoad::kVersionFile, "not a version");
    ProgressSaveLoad::InitVersion(kVersion);
    // An unreadable version still shows that a version was once written, so the list is taken as
    // already moved. Treating it as absent would shift current progress up by eight levels.
    EXPECT_TRUE(HasKeptAside(game, ProgressSaveLoad::kVersionFile));
    EXPECT_EQ(StoredVersion(game), kVersion);
    EXPECT_EQ(StoredList(game), progress);
}

TEST(ProgressSaveLoad, AFailedMigrationWriteIsRetriedThenLoggedAndTriedAgainNextStart) {
    GameHarness game(NotStarted());
    const auto old = OldList(90);
    game.WriteDataFile(ProgressSaveLoad::kWonListFile, BinarySerializer::Serialize(old));

    int listWrites = 0;
    auto realWrite = ProgressSaveLoad::writeFile;
    ProgressSaveLoad::writeFile = [&](const std::filesystem::path& path, std::string_view bytes) {
        // Only the list write is refused; the copy and the version could still succeed, which
        // makes the missing version below meaningful.
        if (path.filename() == ProgressSaveLoad::kWonListFile) {
            ++listWrites;
            return false;
        }
        return realWrite(path, bytes);
    };
    ProgressSaveLoad::InitVersion(kVersion);
    EXPECT_EQ(listWrites, ProgressSaveLoad::kMigrationWriteAttempts);
    EXPECT_TRUE(drift::Log::Contains(drift::LogLevel::Error, "could not be written"));
    EXPECT_EQ(StoredList(game), old) << "the old list is untouched";
    // The version is written only after the list. In the other order a failed list write would
    // leave old numbering marked as current, and it would never be migrated.
    EXPECT_FALSE(game.HasDataFile(ProgressSaveLoad::kVersionFile)) << "so the next start migrates";
    EXPECT_TRUE(ProgressSaveLoad::gameDataList[0].won) << "this run goes on with the new list";

    // A write that fails once and then works.
    ProgressSaveLoad::Reset();
    listWrites = 0;
    ProgressSaveLoad::writeFile = [&](const std::filesystem::path& path, std::string_view bytes) {
        // The counter is reached only for the list file, because the left side is tested first, so
        // other writes do not use up the single failure.
        if (path.filename() == ProgressSaveLoad::kWonListFile && ++listWrites == 1) return false;
        return realWrite(path, bytes);
    };
    ProgressSaveLoad::InitVersion(kVersion);
    // One failure and one success: the retries stop as soon as a write works and do not run to the
    // full number of attempts.
    EXPECT_EQ(listWrites, 2);
    EXPECT_EQ(StoredVersion(game), kVersion);
    const auto stored = StoredList(game);
    ASSERT_EQ(stored.size(), 98u);
    EXPECT_TRUE(stored[7].won);
    // Level 9 carries what old level 1 had, so the retried write stored the moved list and not the
    // old one.
    EXPECT_EQ(stored[8].reached, old[0].reached);
}

TEST(ProgressSaveLoad, MarkingALevelOutsideTheListChangesNothing) {
    GameHarness game(NotStarted());
    // There is no list in memory yet, so there is nothing to mark, and the call must neither fail
    // nor create a file.
    ProgressSaveLoad::ReachedThisLevel(1); // before any list exists
    EXPECT_FALSE(game.HasDataFile(ProgressSaveLoad::kWonListFile));

    ProgressSaveLoad::Init();
    const auto before = game.ReadDataFile(ProgressSaveLoad::kWonListFile);
    // 0 and 99 are the nearest values on either side of the valid range 1 to 98; -3 would become a
    // negative index and 500 one far past the end.
    for (int level : {0, -3, 99, 500}) {
        ProgressSaveLoad::ReachedThisLevel(level);
        ProgressSaveLoad::WonThisLevel(level);
    }
    EXPECT_EQ(game.ReadDataFile(ProgressSaveLoad::kWonListFile), before);

    // The last valid level sits at index 97, so the upper bound must include it.
    ProgressSaveLoad::WonThisLevel(98);
    EXPECT_TRUE(StoredList(game).at(97).won);
    EXPECT_FALSE(StoredList(game).at(97).reached) << "winning does not mark reaching";
}

TEST(ProgressSaveLoad, AProcessKilledWhileSavingLeavesTheOldOrTheNewList) {
    GameHarness game(NotStarted());
    // The two lists differ in each entry, so a file holding part of one and part of the other
    // would equal neither.
    std::vector<LevelSelectorData> none(98), all(98);
    for (int i = 0; i < 98; ++i) {
        none[i] = {i + 1, false, false};
        all[i] = {i + 1, true, true};
    }
    // SaveData reports its result at once, so a complete old list is certain to be on disk before
    // the first child starts.
    ASSERT_TRUE(ProgressSaveLoad::SaveData(none));

    // The child is killed between 0.3 ms after its signal in round 0 and 8.0 ms in round 11, so
    // the kills fall at different points of a save.
    for (int round = 0; round < 12; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Tell the parent once a first save is through, then keep saving until killed.
            ProgressSaveLoad::SaveData(all);
            // The pipe keeps the parent from killing a child that has not yet begun to save, which
            // would make the round prove nothing.
            [[maybe_unused]] auto n = ::write(ready[1], "x", 1);
            for (long i = 0;; ++i)
                ProgressSaveLoad::SaveData(i % 2 ? none : all);
        }
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        ::usleep(300 + round * 700);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child has no way out of its loop, so ending by a signal confirms that it was cut off
        // while saving.
        ASSERT_TRUE(WIFSIGNALED(status));

        // The file left by the last kill is also the start of the next round, so a leftover from
        // an interrupted save must not block later ones.
        const auto stored = ProgressSaveLoad::ReadData();
        ASSERT_TRUE(stored.has_value()) << "round " << round << ": a torn file";
        EXPECT_TRUE(*stored == none || *stored == all) << "round " << round;
    }
}

} // namespace
