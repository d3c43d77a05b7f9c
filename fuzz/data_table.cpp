// One data table (chosen by DRIFT_FUZZ_TABLE): only a located DataTableError comes out of a
// broken text, and a table that loads keeps the shape the game relies on.
#include "FuzzCommon.h"
#include "engine/core/Files.h"
#include "game/data/DataTableLoader.h"

namespace {

// The shipped item and wheel tables, for the tables checked against them.
const DataTexture& Items() {
    // Parsed once, on the first call, and then shared by every later input. A missing file makes
    // value() fail here.
    static const DataTexture items = DataTableLoader::ParseDataTexture(
        drift::Files::Read(std::string(DRIFT_SOURCE_ASSETS) + "/" + DataTableFiles::Texture)
            .value(),
        DataTableFiles::Texture);
    return items;
}
const DataLuckyWheel& Wheel() {
    // Calls Items() itself, so the item table is ready whichever of the two is asked for first.
    static const DataLuckyWheel wheel = DataTableLoader::ParseDataLuckyWheel(
        drift::Files::Read(std::string(DRIFT_SOURCE_ASSETS) + "/" + DataTableFiles::LuckyWheel)
            .value(),
        DataTableFiles::LuckyWheel, Items());
    return wheel;
}

// Parses the text as the chosen table and checks what later code may rely on; a parser's exception
// passes through to the caller. A table number outside 0 to 5 matches no case, so nothing is
// parsed.
void Load(std::string text) {
    switch (DRIFT_FUZZ_TABLE) {
    case 0: {
        const DataTexture t = DataTableLoader::ParseDataTexture(std::move(text), "t.json");
        FUZZ_REQUIRE(t.ListIconHats.size() == DataTableLoader::kHatCount);
        FUZZ_REQUIRE(t.ListIconSprKey.size() == 2 && t.ListSprBgItemShops.size() == 2);
        break;
    }
    case 1: {
        const DataTextureSkin t =
            DataTableLoader::ParseDataTextureSkin(std::move(text), "s.json", Items());
        // One colour entry for each skin in the shipped item table, neither more nor fewer.
        FUZZ_REQUIRE(t.dictColorSkin.size() ==
                     static_cast<std::size_t>(Items().Count(TypeEquipment::SKIN)));
        break;
    }
    case 2: {
        const DataLuckyWheel w =
            DataTableLoader::ParseDataLuckyWheel(std::move(text), "w.json", Items());
        FUZZ_REQUIRE(w.ListDataRewrds.size() == DataTableLoader::kWheelSlices);
        // The id must be a valid slice index, from 0 to kWheelSlices - 1.
        const int id = w.GetIdLuckyWheel();
        FUZZ_REQUIRE(id >= 0 && id < DataTableLoader::kWheelSlices);
        break;
    }
    case 3: {
        const DataShopSkin shop =
            DataTableLoader::ParseDataShopSkin(std::move(text), "shop.json", Items(), &Wheel());
        // Each row's id is checked against the count of its own type: with 12 hats, a hat row may
        // hold 0 to 11.
        for (TypeEquipment type :
             {TypeEquipment::HAT, TypeEquipment::SKIN, TypeEquipment::PET, TypeEquipment::SKILL})
            for (const DataShop& row : shop.ListFor(type))
                FUZZ_REQUIRE(row.idSkin >= 0 && row.idSkin < Items().Count(type));
        break;
    }
    case 4: {
        const DataRewardEndGame r =
            DataTableLoader::ParseDataRewardEndGame(std::move(text), "r.json", Items());
        FUZZ_REQUIRE(!r.Datas.empty());
        break;
    }
    case 5: {
        const DataNotification n =
            DataTableLoader::ParseDataNotification(std::move(text), "n.json");
        // A table that loads must have a Spin entry, as Get can return null.
        FUZZ_REQUIRE(n.Get(TypeNoti::Spin) != nullptr);
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Loaded outside the try, so that an error in a shipped table escapes and isn't taken for a
    // proper refusal of the fuzz input.
    Items();
    Wheel();
    // Only DataTableError is an accepted outcome; another exception type leaves the function and
    // counts as a crash.
    try {
        Load(std::string(AsText(data, size)));
    } catch (const DataTableError& e) {
        // A place in the text, or none for a problem that has no place.
        FUZZ_REQUIRE((e.line() >= 1 && e.column() >= 1) || (e.line() == 0 && e.column() == 0));
    }
    return 0;
}
