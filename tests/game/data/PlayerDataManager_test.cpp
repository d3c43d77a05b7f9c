// Stored player values: keys, defaults, booleans as 1/0, item rules and the level record.
#include "DataFixture.h"

#include "game/data/DataTableLoader.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/Profile.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <vector>

namespace {

using PlayerDataTest = DataFolderTest;

TEST_F(PlayerDataTest, FirstRunDefaultsAndTheProfileRule) {
    PlayerDataManager data;
    EXPECT_EQ(data.GetGold(), 0);
    EXPECT_EQ(data.GetKey(), 0);
    EXPECT_TRUE(data.GetFreeSpin());
    EXPECT_TRUE(data.GetSoundSetting());
    EXPECT_TRUE(data.GetMusicSetting());
    EXPECT_TRUE(data.GetViberateSetting());
    EXPECT_EQ(data.GetIdEquipSkin(TypeEquipment::PET), -1);
    EXPECT_EQ(data.GetTimeLoginOpenGift(), "");
    EXPECT_EQ(data.GetMaxLevelReached(), 1);
    // Reading a default does not store it, so ownership begins with the Profile built next and not
    // with the reads above.
    EXPECT_FALSE(Store().HasKey("DataTypeSkinHAT0"));

    // Building a Profile is what writes the starting items. The -5 used as fallback in these
    // checks is a value no setter here stores, so a missing key cannot pass for a stored 0, 1 or
    // -1.
    Profile profile(data);
    EXPECT_EQ(Store().GetInt("DataTypeSkinHAT0", -5), 1);
    EXPECT_EQ(Store().GetInt("DataEquipSkinHAT", -5), 0);
    // The starting body is owned too, so nothing hands it out as a prize; owning it equips
    // nothing over the player's choice.
    EXPECT_EQ(Store().GetInt("DataTypeSkinSKIN0", -5), 1);
    // Equips body 3 and takes body 0 away, so that the second Profile has to give body 0 back
    // while leaving the choice of 3 alone.
    data.SetIdEquipSkin(TypeEquipment::SKIN, 3);
    data.SetDelockSkin(TypeEquipment::SKIN, 0);
    { Profile again(data); }
    EXPECT_TRUE(data.GetUnlockSkin(TypeEquipment::SKIN, 0));
    EXPECT_EQ(data.GetIdEquipSkin(TypeEquipment::SKIN), 3);
    // Body 0 is owned as well, but this list holds hat ids only, so there is a single 0 in it.
    EXPECT_EQ(data.GetAllUnlockSkin(), std::vector<int>{0});
    EXPECT_TRUE(drift::Log::Contains("AllUnlockedSkin 1"));
}

TEST_F(PlayerDataTest, ProfileKeepsAnEquippedLookAndEquipsOneWhenNoneIs) {
    PlayerDataManager data;
    data.SetUnlockSkin(TypeEquipment::HAT, 0);
    // Each unlock equips the item at once, so 6 replaces 0 as the equipped hat before the Profile
    // is built.
    data.SetUnlockSkin(TypeEquipment::HAT, 6);
    { Profile profile(data); }
    EXPECT_EQ(data.GetIdEquipSkin(TypeEquipment::HAT), 6) << "an owned HAT 0 does not re-equip it";

    // With -1 nothing is equipped, and this is the case in which the constructor puts hat 0 on.
    data.SetIdEquipSkin(TypeEquipment::HAT, -1);
    { Profile profile(data); }
    EXPECT_EQ(data.GetIdEquipSkin(TypeEquipment::HAT), 0);
}

TEST_F(PlayerDataTest, ItemKeysOwnershipAndEquipping) {
    PlayerDataManager data;
    data.SetUnlockSkin(TypeEquipment::PET, 2);
    // The key is made of a prefix, the name of the type and the id. Players' saved values are
    // found by these exact names, so a changed spelling would lose them.
    EXPECT_EQ(Store().GetInt("DataTypeSkinPET2", -5), 1);
    EXPECT_EQ(Store().GetInt("DataEquipSkinPET", -5), 2) << "owning equips at once";

    data.SetUnlockSkin(TypeEquipment::HAT, 4);
    data.SetDelockSkin(TypeEquipment::HAT, 4);
    EXPECT_EQ(Store().GetInt("DataTypeSkinHAT4", -5), 0);
    EXPECT_FALSE(data.GetUnlockSkin(TypeEquipment::HAT, 4));
    EXPECT_EQ(Store().GetInt("DataEquipSkinHAT", -5), 4) << "locking keeps the equipped id";

    data.SetNumberWatchVideoSkin(TypeEquipment::SKILL, 3, 2);
    EXPECT_EQ(Store().GetInt("DataNumberWatchVideoSKILL3", -5), 2);
    EXPECT_EQ(data.GetNumberWatchVideoSkin(TypeEquipment::SKILL, 3), 2);
    // The neighbouring id still reads 0, so the counts are kept per item and not per type.
    EXPECT_EQ(data.GetNumberWatchVideoSkin(TypeEquipment::SKILL, 2), 0);

    // Unlocked out of order to show that the list comes back in ascending order. Hat 4 was locked
    // again above and is therefore absent.
    for (int id : {9, 3, 7})
        data.SetUnlockSkin(TypeEquipment::HAT, id);
    data.SetUnlockSkin(TypeEquipment::HAT, 10); // not a character look
    EXPECT_EQ(data.GetAllUnlockSkin(), (std::vector<int>{3, 7, 9}));
}

TEST_F(PlayerDataTest, BooleansAreStoredAsOneAndZero) {
    PlayerDataManager data;
    // Pointers to members let one loop run the same checks over four setter and getter pairs.
    struct Case {
        const char* key;
        void (PlayerDataManager::*set)(bool);
        bool (PlayerDataManager::*get)();
    };
    for (const Case& c :
         {Case{"SoundSetting", &PlayerDataManager::SetSoundSetting,
               &PlayerDataManager::GetSoundSetting},
          Case{"MusicSetting", &PlayerDataManager::SetMusicSetting,
               &PlayerDataManager::GetMusicSetting},
          Case{"ViberateSetting", &PlayerDataManager::SetViberateSetting,
               &PlayerDataManager::GetViberateSetting},
          Case{"FreeSpin", &PlayerDataManager::SetFreeSpin, &PlayerDataManager::GetFreeSpin}}) {
        SCOPED_TRACE(c.key);
        (data.*c.set)(false);
        // The raw integer is read as well as the getter, because a pair that agreed on some other
        // encoding would pass the getter check alone.
        EXPECT_EQ(Store().GetInt(c.key, -5), 0);
        EXPECT_FALSE((data.*c.get)());
        (data.*c.set)(true);
        EXPECT_EQ(Store().GetInt(c.key, -5), 1);
        EXPECT_TRUE((data.*c.get)());
    }
    // Settings are on exactly at 1; the free spin at anything above 0.
    Store().SetInt("SoundSetting", 2);
    EXPECT_FALSE(data.GetSoundSetting());
    Store().SetInt("FreeSpin", 2);
    EXPECT_TRUE(data.GetFreeSpin());
}

TEST_F(PlayerDataTest, EveryGetReadsTheStoreAndEverySetWritesIt) {
    PlayerDataManager data;
    data.SetGold(120);
    data.SetCurrentIndexRewardEndGame(3);
    data.SetTimeLoginSpinVideo("2026-12-23 08:00:00");
    // The same manager goes on after its store has been dropped, so it must look the store up at
    // each call and cannot keep a reference or a copy of the values.
    drift::Settings::ResetMain(); // a new process
    EXPECT_EQ(data.GetGold(), 120);
    EXPECT_EQ(data.GetCurrentIndexRewardEndGame(), 3);
    EXPECT_EQ(data.GetTimeLoginSpinVideo(), "2026-12-23 08:00:00");
    Store().SetInt("KEY", 9); // written behind the manager's back
    EXPECT_EQ(data.GetKey(), 9);
}

TEST_F(PlayerDataTest, AStoredValueOfTheWrongKindReadsAsItsDefaultWithAWarning) {
    PlayerDataManager data;
    // Text is put where integers are expected. Each getter answers with its own default, so gold
    // reads 0 but the music setting reads on.
    Store().SetString("GOLD", "lots");
    Store().SetString("MusicSetting", "on");
    EXPECT_EQ(data.GetGold(), 0);
    EXPECT_TRUE(data.GetMusicSetting());
    EXPECT_TRUE(drift::Log::Contains(drift::LogLevel::Warning, "GOLD"));
}

TEST_F(PlayerDataTest, DailyVideoSpinsDefaultToTheWheelTable) {
    PlayerDataManager data;
    auto tables = std::make_shared<GameDataTables>();
    tables->luckyWheel.NumberSpinDaily = 5;
    data.SetTables(tables);
    EXPECT_EQ(data.GetNumberWatchDailyVideo(), 5);
    // A stored 0 means that no spins are left and must be told apart from a missing key, which
    // would bring back the table's 5.
    data.SetNumberWatchDailyVideo(0);
    EXPECT_EQ(data.GetNumberWatchDailyVideo(), 0);
}

TEST_F(PlayerDataTest, WalletEvents) {
    PlayerDataManager data;
    Profile profile(data);
    std::vector<TypeItem> raised;
    data.actionUITop.AddListener(data, [&](TypeItem item) { raised.push_back(item); });

    profile.AddGold(50, "end_game");
    EXPECT_EQ(raised, std::vector<TypeItem>{TypeItem::Coin});
    // 50 minus 80 leaves -30, so a caller that must not overspend has to compare the price with
    // the balance first.
    profile.AddGold(-80, "shop_skin"); // spending is not checked here
    EXPECT_EQ(profile.GetGold(), -30);

    raised.clear();
    struct Case {
        int amount;
        bool raises;
    };
    int keys = 0;
    // The balance runs 3, 2, 3, 3 while only the step of 1 raises the Key event; adding 3 at once,
    // taking one away and adding 0 stay silent. A listener therefore cannot count on an event for
    // each change of the key balance.
    for (Case c : {Case{3, false}, Case{-1, false}, Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.amount);
        raised.clear();
        profile.AddKey(c.amount, "chest");
        keys += c.amount;
        EXPECT_EQ(profile.GetKey(), keys);
        EXPECT_EQ(raised,
                  c.raises ? std::vector<TypeItem>{TypeItem::Key} : std::vector<TypeItem>{});
    }
}

TEST_F(PlayerDataTest, TwoProcessesPayingAtOnceLoseNoCoin) {
    // A read followed by a write would let one process overwrite the other's payment.
    constexpr int kPayments = 150;
    PlayerDataManager data;
    data.SetGold(1000);
    // SQLite connections must not be carried across a fork. Dropping the store here makes each
    // child open its own on first use.
    drift::Settings::ResetMain();
    std::vector<pid_t> children;
    for (int c = 0; c < 2; ++c) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child must leave through _exit inside this block. Returning would run the rest of
        // the test and TearDown in the child, deleting the folder while the others still use it.
        if (pid == 0) {
            drift::Log::SetQuiet(true);
            PlayerDataManager mine;
            // Refusals are counted over all of a child's payments, so a store that stays locked
            // ends in exit code 1 instead of an endless loop.
            int refused = 0;
            for (int i = 0; i < kPayments; ++i)
                // A payment refused while the other process writes is tried again, as a caller
                // that saw the failure would.
                while (!mine.AddGold(1))
                    if (++refused > 1000) ::_exit(1);
            ::_exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child that gave up or crashed fails here, before its missing coins could be mistaken
        // for a lost update.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Two children pay 150 coins each on top of 1000, so 1300 is the only total without a lost
    // payment.
    EXPECT_EQ(data.GetGold(), 1000 + 2 * kPayments);
}

TEST_F(PlayerDataTest, APaymentWhileAnotherWriterHoldsTheStoreFailsClearlyAndChangesNothing) {
    PlayerDataManager data;
    Profile profile(data);
    data.SetGold(40);
    int coinEvents = 0;
    data.actionUITop.AddListener(data,
                                 [&](TypeItem item) { coinEvents += item == TypeItem::Coin; });

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "settings.db").c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes SQLite's write lock at once, without any write. A plain BEGIN would take no
    // lock until its first statement and the payment would go through.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(profile.AddGold(100, "end_game")) << "the caller learns it was not paid";
    EXPECT_EQ(coinEvents, 0) << "and nothing announces it";
    EXPECT_TRUE(drift::Log::Contains(drift::LogLevel::Error, "could not be stored"));
    // Nothing was changed in this transaction, so the commit only releases the lock for the second
    // payment below.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_EQ(data.GetGold(), 40);
    EXPECT_TRUE(profile.AddGold(100, "end_game"));
    EXPECT_EQ(data.GetGold(), 140);
    // Still one event after two attempts: the event belongs to a stored payment, not to a call.
    EXPECT_EQ(coinEvents, 1);
}

TEST_F(PlayerDataTest, BalancesStopAtTheLimitsOfAStoredInteger) {
    PlayerDataManager data;
    struct Case {
        int start, add, expected;
    };
    // The sum is held at the nearest limit: INT_MAX - 5 plus 100 gives INT_MAX, and INT_MIN + 1
    // minus 7 gives INT_MIN. Added as plain int these would overflow, which is undefined in C++.
    // The last row, 5 minus 3, shows that ordinary sums are untouched.
    for (Case c : {Case{INT_MAX - 5, 100, INT_MAX}, Case{INT_MAX, INT_MAX, INT_MAX},
                   Case{INT_MIN + 1, -7, INT_MIN}, Case{5, -3, 2}}) {
        SCOPED_TRACE(c.start);
        data.SetGold(c.start);
        data.SetKey(c.start);
        // Reaching a limit still counts as success, since the result was stored; false is kept for
        // a failed write.
        EXPECT_TRUE(data.AddGold(c.add));
        EXPECT_TRUE(data.AddKey(c.add));
        EXPECT_EQ(data.GetGold(), c.expected);
        EXPECT_EQ(data.GetKey(), c.expected);
    }
    // A balance stored as something else reads as 0, so it counts from 0.
    Store().SetString(PlayerDataManager::KEY_GOLD, "lots");
    EXPECT_TRUE(data.AddGold(30));
    EXPECT_EQ(data.GetGold(), 30);
}

TEST_F(PlayerDataTest, LevelRecordIsReadOnceThenHeldAndStoredOnEverySet) {
    {
        PlayerDataManager data;
        EXPECT_EQ(data.GetDataLevel(), DataLevel{});
        EXPECT_FALSE(Store().HasKey("DataLevel")) << "nothing stored until the game stores it";

        DataLevel record;
        record.level = 12;
        record.displayLevel = 12;
        data.SetDataLevel(record);
        EXPECT_EQ(Store().GetInt("DataMaxLevelReached", -5), 12);
        // Going back to level 7 with a display level of 20 leaves the maximum at 12. The maximum
        // follows level, not displayLevel, and has a key of its own beside the record.
        record.level = 7;
        record.displayLevel = 20;
        data.SetDataLevel(record);
        EXPECT_EQ(data.GetMaxLevelReached(), 12) << "the highest level reached never goes down";
        EXPECT_EQ(data.GetDataLevel().level, 7);
    }
    // A second manager starts with no record in memory, so its first read has to come from the
    // store.
    PlayerDataManager next; // next run
    drift::Log::ClearRecent();
    EXPECT_EQ(next.GetDataLevel().displayLevel, 20);
    EXPECT_TRUE(
        drift::Log::Contains("PlayerDataManager GetDataLevel() datalevelJson {\"level\":7"));
    // Replaces the stored record behind the manager's back. Unlike gold and keys, the record is
    // not read again, so outside changes to it go unseen until a new manager is built.
    Store().SetString("DataLevel", "{}");
    EXPECT_EQ(next.GetDataLevel().displayLevel, 20) << "held in memory after the first read";
}

TEST_F(PlayerDataTest, AnUnreadableLevelRecordGivesAFreshOneAndIsKeptAside) {
    Store().SetString("DataLevel", "{\"level\":3");
    PlayerDataManager data;
    EXPECT_EQ(data.GetDataLevel(), DataLevel{});
    EXPECT_TRUE(drift::Log::Contains(drift::LogLevel::Warning, "level record is unreadable"));
    // The damaged text is copied to a second key, so a later save of the fresh record cannot
    // destroy the only copy.
    EXPECT_EQ(Store().GetString("DataLevelUnreadable"), "{\"level\":3");
    // The same manager must see this repaired text. Had it held on to the fresh record, the level
    // would read 1 and the next save would overwrite the 3.
    Store().SetString("DataLevel", "{\"level\":3}");
    EXPECT_EQ(data.GetDataLevel().level, 3) << "a fresh record given for bad text is not kept";
}

} // namespace
