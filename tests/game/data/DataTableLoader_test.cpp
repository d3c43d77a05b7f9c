// The shipped tables load and keep their rules; a broken table names its file and place.
#include "game/data/DataTableLoader.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <unistd.h>

namespace {

// The build supplies this path, so the tests read the asset folder of the source tree and not an
// installed copy.
const std::filesystem::path kAssets = DRIFT_SOURCE_ASSETS;

// Icon lists just long enough to give ids a range: hats 0 to 9, skins 0 to 5, pets up to 6, skills
// 0 to 3. The parsers check item ids against these lengths, so the error rows below depend on the
// counts.
DataTexture Items() {
    DataTexture t;
    t.ListIconHats.assign(10, "art/items/hat.svg");
    t.ListIconSkins.assign(6, "art/items/skin.svg");
    t.ListIconPets.assign(7, "art/items/pet.svg");
    t.ListIconSkills.assign(4, "art/items/skill.svg");
    return t;
}

TEST(DataTableLoader, ShippedTablesLoadAndKeepTheirRules) {
    // Passing false leaves the existence of the pictures to the next test, which passes true; a
    // missing picture then fails there and not here.
    const GameDataTables t = DataTableLoader::LoadAll(kAssets, false);
    EXPECT_EQ(t.texture.Count(TypeEquipment::HAT), 10);
    EXPECT_EQ(t.texture.Count(TypeEquipment::SKIN), 6);
    // The count is the length of the list, and slot 0 is a blank placeholder, so seven entries
    // give six usable pets.
    EXPECT_EQ(t.texture.Count(TypeEquipment::PET), 7) << "PET 1 to 6, no PET 0";
    EXPECT_EQ(t.texture.GetIconPet(0), "");
    EXPECT_EQ(t.texture.GetIconPet(6), "art/items/pet_6.svg");
    EXPECT_EQ(t.texture.Count(TypeEquipment::SKILL), 4);
    EXPECT_EQ(t.luckyWheel.ListDataRewrds.size(), 8u);
    EXPECT_GE(t.rewardEndGame.Datas.size(), 8u);
    ASSERT_NE(t.notification.Get(TypeNoti::Spin), nullptr);
    EXPECT_FALSE(t.notification.Get(TypeNoti::Spin)->ListTitles.empty());

    // Collected as plain integers because a row can combine several unlock flags in one value.
    std::set<int> unlockKinds;
    for (TypeEquipment type :
         {TypeEquipment::HAT, TypeEquipment::SKIN, TypeEquipment::PET, TypeEquipment::SKILL})
        for (const DataShop& row : t.shopSkin.ListFor(type))
            unlockKinds.insert(static_cast<int>(row.typeUnlock));
    // COIN | VIDEO is looked up as a value of its own, so a row with COIN alone and another with
    // VIDEO alone do not satisfy it.
    for (TypeUnlockSkin kind : {TypeUnlockSkin::COIN, TypeUnlockSkin::VIDEO, TypeUnlockSkin::SPIN,
                                TypeUnlockSkin::COIN | TypeUnlockSkin::VIDEO})
        EXPECT_TRUE(unlockKinds.count(static_cast<int>(kind))) << static_cast<int>(kind);
    const DataShop* first = t.shopSkin.Find(TypeEquipment::HAT, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->typeUnlock, TypeUnlockSkin::NONE) << "the first look is free";
}

TEST(DataTableLoader, EveryPictureTheShippedTablesNameExists) {
    // Caught here so that the failure shows the error's own text with the file and place, instead
    // of a bare uncaught exception.
    try {
        DataTableLoader::LoadAll(kAssets, true);
    } catch (const DataTableError& e) {
        ADD_FAILURE() << e.what();
    }
}

TEST(DataTableLoader, BrokenTablesNameTheFileAndThePlace) {
    // The lambdas in the table hold references to these two locals, so both must outlive the loop
    // that calls them.
    const DataTexture items = Items();
    const std::string wheel7 = R"({"NumberSpinDaily": 3,
"ListDataRewrds": [
  {"Type":"GOLD","Amount":1},{"Type":"GOLD","Amount":1},{"Type":"GOLD","Amount":1},
  {"Type":"GOLD","Amount":1},{"Type":"GOLD","Amount":1},{"Type":"GOLD","Amount":1},{"Type":"GOLD","Amount":1}],
"ListDataReceiveFrees": []})";
    struct Case {
        const char* what;
        std::function<void()> load;
        int line;
        int column;
        const char* message;
    };
    const Case cases[] = {
        {"not JSON",
         [] { DataTableLoader::ParseDataNotification("{\n  \"DictDataNoti\": {,\n}", "n.json"); },
         2, 20, ""},
        {"a wheel without 8 slices",
         [&] { DataTableLoader::ParseDataLuckyWheel(wheel7, "w.json", items); }, 2, 19,
         "exactly 8 slices"},
        {"an id outside its icon list",
         [&] {
             DataTableLoader::ParseDataRewardEndGame(
                 "{\"Datas\": [\n "
                 "{\"Type\":\"HAT\",\"Id\":10,\"NumberWin\":2,\"NumberCoinReplace\":5}]}",
                 "r.json", items);
         },
         2, 21, "outside the hat icon list"},
        {"PET 0",
         [&] {
             // Id 0 lies inside the list's length of 7, so a plain length check would accept it;
             // pets need the extra rule that ids start at 1.
             DataTableLoader::ParseDataRewardEndGame(
                 "{\"Datas\": "
                 "[{\"Type\":\"PET\",\"Id\":0,\"NumberWin\":2,\"NumberCoinReplace\":5}]}",
                 "r.json", items);
         },
         1, 31, "ids 1 to 6"},
        {"an unknown field",
         [&] {
             DataTableLoader::ParseDataShopSkin(
                 "{\"listDataShopHats\": [], \"listDataShopSkins\": [],\n"
                 "\"listDataShopPets\": [], \"listDataShopSkills\": [], \"price\": 3}",
                 "s.json", items);
         },
         2, 51, "price"},
        {"a SPIN item no slice gives",
         [&] {
             // The wheel is an optional last argument, and giving it makes the shop parser compare
             // SPIN items with the slices. Hat 3 is not among this default wheel's slices, so the
             // error lands on the typeUnlock array at column 48.
             DataLuckyWheel w;
             DataTableLoader::ParseDataShopSkin(
                 "{\"listDataShopHats\": "
                 "[{\"idSkin\":3,\"typeUnlock\":[\"SPIN\"],\"numberVideoUnlock\":0,"
                 "\"numberCoinUnlock\":0,\"levelUnlock\":1}], \"listDataShopSkins\": [],"
                 "\"listDataShopPets\": [], \"listDataShopSkills\": []}",
                 "s.json", items, &w);
         },
         1, 48, "no wheel slice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.load();
            ADD_FAILURE() << "loaded";
        } catch (const DataTableError& e) {
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_EQ(e.column(), c.column) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // Searching backwards from position 0 can match only at the start, so this requires
            // the message to begin with file and line, for example "w.json:2:".
            EXPECT_EQ(std::string(e.what()).rfind(e.file() + ":" + std::to_string(c.line) + ":", 0),
                      0u)
                << e.what();
        }
    }
}

TEST(DataTableLoader, HostileTextIsALocatedTableErrorAndNothingElse) {
    // 14000 brackets are far beyond the limit of 64. Column 65 shows that the parser stops at the
    // first bracket too many and does not descend further, where recursion could exhaust the
    // stack.
    const std::string deep = std::string(14000, '[') + std::string(14000, ']');
    struct Case {
        const char* what;
        std::string text;
        int line, column;
        const char* message;
    };
    const Case cases[] = {
        {"a number beyond a double", "{\"DictDataNoti\":\n  {\"Spin\": 1e999}}", 2, 12, "range"},
        {"deep nesting", deep, 1, 65, "deeper than 64"},
        {"a byte-order mark before a field given twice",
         "\xEF\xBB\xBF{\"DictDataNoti\": {},\n \"DictDataNoti\": {}}", 2, 2, "given twice"},
        {"a byte-order mark before a wrong value", "\xEF\xBB\xBF{\n\"DictDataNoti\": 3}", 2, 17,
         "expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            DataTableLoader::ParseDataNotification(c.text, "n.json");
            ADD_FAILURE() << "loaded";
        } catch (const DataTableError& e) {
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_EQ(e.column(), c.column) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        } catch (const std::exception& e) {
            // Any other exception type, such as one thrown by a number conversion, would slip past
            // code that catches only DataTableError, so it fails the row.
            ADD_FAILURE() << "escaped as " << e.what();
        }
    }
}

TEST(DataTableLoader, ABrokenTableIsLeftEmptyWhileTheOthersLoad) {
    const auto scratch =
        std::filesystem::temp_directory_path() / ("drift-tables-" + std::to_string(::getpid()));
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch / "data");
    // A copy is damaged instead of the source assets, which the other tests read too.
    std::filesystem::copy(kAssets / "data", scratch / "data",
                          std::filesystem::copy_options::recursive);
    {
        // The stream lives in its own block so that it is flushed and closed before the tables are
        // loaded.
        std::ofstream shop(scratch / DataTableFiles::ShopSkin, std::ios::trunc);
        shop << "{\"listDataShopHats\": [1e999]}";
    }
    drift::Log::ClearRecent();
    auto tables = DataTableLoader::TryLoadAll(scratch);
    ASSERT_TRUE(tables);
    // Column 23 is the number just after the opening bracket of the hat list, so the logged error
    // points into the broken file.
    EXPECT_TRUE(drift::Log::Contains(drift::LogLevel::Error, "data/shop.json:1:23"));
    EXPECT_TRUE(tables->shopSkin.listDataShopHats.empty());
    EXPECT_EQ(tables->texture.ListIconSprKey.size(), 2u) << "the key icons still draw";
    EXPECT_EQ(tables->luckyWheel.ListDataRewrds.size(), 8u);
    EXPECT_FALSE(tables->rewardEndGame.Datas.empty());
    std::filesystem::remove_all(scratch);
}

TEST(DataTableLoader, AMissingTableFileIsAnErrorNamingIt) {
    // LoadAll throws for a missing file, and the first one it misses is the texture table.
    try {
        DataTableLoader::LoadAll(std::filesystem::temp_directory_path() / "drift-no-assets");
        ADD_FAILURE() << "loaded";
    } catch (const DataTableError& e) {
        EXPECT_EQ(e.file(), "data/textures.json");
    }
    // TryLoadAll turns the same situation into an empty result. That differs from a single broken
    // table, where the result is present and only that table is empty.
    EXPECT_FALSE(
        DataTableLoader::TryLoadAll(std::filesystem::temp_directory_path() / "drift-no-assets"));
}

} // namespace
