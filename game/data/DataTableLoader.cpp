/*
 * Turns the JSON data tables into typed structures and refuses a table at the first rule it
 * breaks. Small helpers read one value each, check its range or spelling and report a failure on
 * the node that holds it; the table parsers are built from them. Item ids are checked against the
 * texture table, so that one is parsed before the skin, wheel, shop and reward tables, and the
 * wheel comes before the shop, whose SPIN rows are looked up in it. LoadAll lets the first
 * DataTableError out, while TryLoadAll logs it and carries on with the next table.
 */
#include "game/data/DataTableLoader.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <climits>
#include <set>

namespace {

// The upper bound passed for numbers that have no limit of their own besides fitting an int.
constexpr int kAny = INT_MAX;

std::string KindLower(TypeEquipment type) {
    switch (type) {
    case TypeEquipment::HAT:
        return "hat";
    case TypeEquipment::SKIN:
        return "skin";
    case TypeEquipment::PET:
        return "pet";
    case TypeEquipment::SKILL:
        return "skill";
    }
    // Reached only by a value outside the enum; the switch covers the four kinds.
    return "item";
}

// There is no return after Fail, so this relies on Fail never coming back. The same holds for the
// other helpers here, which go on as if the checked value were good.
TypeEquipment ReadTypeEquipment(const JsonNode& node) {
    std::string name = node.AsString();
    if (auto type = drift::EnumFromName<TypeEquipment>(name)) return *type;
    node.Fail(fmt::format("unknown item kind \"{}\" (known: HAT, SKIN, PET, SKILL)", name));
}

int ReadItemId(const JsonNode& node, TypeEquipment type, const DataTexture& items) {
    // Read with the full int range on purpose: an id that is out of bounds then gets the message
    // below, which names the kind and its valid ids.
    int id = node.AsInt(INT_MIN, kAny);
    int first = DataTexture::FirstId(type);
    int count = items.Count(type);
    // Count is one past the last id and includes any unused low ids. With a first id of 1 and a
    // count of 5, the ids 1 to 4 pass.
    if (id < first || id >= count)
        node.Fail(fmt::format("{} id {} is outside the {} icon list (ids {} to {})",
                              drift::EnumName(type), id, KindLower(type), first, count - 1));
    return id;
}

// A picture path: relative to the assets folder, no parent steps, and present when we can look.
Sprite ReadSprite(const JsonNode& node, const std::filesystem::path& assetsFolder) {
    std::string path = node.AsString();
    std::filesystem::path p(path);
    bool hasParentStep = false;
    // Compares whole path parts, so "icons/../a.png" is refused while a file named "a..b.png" is
    // accepted.
    for (const auto& part : p)
        hasParentStep = hasParentStep || part == "..";
    // Backslashes are refused because they separate folders on Windows but are ordinary characters
    // elsewhere, so the same table would mean different paths.
    if (p.is_absolute() || hasParentStep || path.find('\\') != std::string::npos)
        node.Fail(fmt::format("picture \"{}\" must be a path inside the assets folder", path));
    // An empty folder means the files cannot be looked up: the form of the path is still checked,
    // its existence is not.
    if (!assetsFolder.empty() && !drift::Files::AssetExists(assetsFolder / p))
        node.Fail(fmt::format("picture \"{}\" does not exist in the assets folder", path));
    return path;
}

// Reads pairs of hex digits into channels of 0 to 1. "#FF8000" gives 255, 128 and 0, hence 1.0,
// about 0.502 and 0.0, with alpha 1.0.
drift::Color ReadColor(const JsonNode& node) {
    std::string text = node.AsString();
    auto bad = [&] {
        node.Fail(fmt::format("colour \"{}\" must be written #RRGGBB or #RRGGBBAA", text));
    };
    // Both lengths leave an even number of digits after the '#', so the pair loop below never
    // reads past the end and fills at most four channels.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') bad();
    // Alpha starts at 255, so a colour written without it is opaque.
    unsigned channels[4] = {0, 0, 0, 255};
    for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        unsigned v = 0;
        for (std::size_t k = i; k < i + 2; ++k) {
            char ch = text[k];
            int digit = (ch >= '0' && ch <= '9')   ? ch - '0'
                        : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
                        : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10
                                                   : -1;
            if (digit < 0) bad();
            // The first digit of a pair is the high one: "80" gives 8, then 8 * 16 + 0 = 128.
            v = v * 16 + static_cast<unsigned>(digit);
        }
        channels[c] = v;
    }
    return {channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f};
}

// An array of exactly `count` elements, or at least `min` (and at most `max`) when count is 0.
JsonNode SizedArray(const JsonNode& parent, const std::string& key, std::size_t min,
                    std::size_t max, const std::string& what) {
    JsonNode list = parent.Array(key);
    std::size_t n = list.Size();
    // Equal bounds ask for an exact size and get their own wording. Callers without an upper limit
    // pass SIZE_MAX, which the last check can never exceed.
    if (min == max && n != min)
        list.Fail(fmt::format("\"{}\" must hold exactly {} {}, found {}", key, min, what, n));
    if (n < min)
        list.Fail(fmt::format("\"{}\" must hold at least {} {}, found {}", key, min, what, n));
    if (n > max)
        list.Fail(fmt::format("\"{}\" may hold at most {} {}, found {}", key, max, what, n));
    return list;
}

// Lists are indexed by id, so the written id has to agree with the place the entry will take. An
// entry that was removed or moved in the file fails here instead of silently shifting the items
// after it.
void CheckIdIsPosition(const JsonNode& entry, std::size_t position) {
    JsonNode id = entry.Field("id");
    if (id.AsInt(0, kAny) != static_cast<int>(position))
        id.Fail(fmt::format("id must be {}, the entry's position in the list", position));
}

RewardEndGame ReadReward(const JsonNode& node, const DataTexture& items, int maxNumberWin) {
    node.ExpectOnlyFields({"Type", "Id", "NumberWin", "NumberCoinReplace"});
    RewardEndGame r;
    r.Type = ReadTypeEquipment(node.Field("Type"));
    // Needs the kind read on the line above, since the valid ids depend on it.
    r.Id = ReadItemId(node.Field("Id"), r.Type, items);
    // The caller sets the ceiling: wheel milestones stop at kWheelBarSpins, end-game prizes have
    // no limit.
    r.NumberWin = node.Int("NumberWin", 1, maxNumberWin);
    r.NumberCoinReplace = node.Int("NumberCoinReplace", 0, kAny);
    return r;
}

// Combines the listed names into one set of flags, so ["COIN", "VIDEO"] sets both. An empty array
// is accepted and gives NONE.
TypeUnlockSkin ReadUnlock(const JsonNode& node) {
    node.ExpectArray();
    TypeUnlockSkin flags = TypeUnlockSkin::NONE;
    for (const JsonNode& e : node.Elements()) {
        std::string name = e.AsString();
        TypeUnlockSkin flag = TypeUnlockSkin::NONE;
        if (name == "SPIN")
            flag = TypeUnlockSkin::SPIN;
        else if (name == "COIN")
            flag = TypeUnlockSkin::COIN;
        else if (name == "VIDEO")
            flag = TypeUnlockSkin::VIDEO;
        else
            e.Fail(fmt::format("unknown unlock kind \"{}\" (known: SPIN, COIN, VIDEO)", name));
        // Setting a flag twice would change nothing, so a repeated name is reported as a mistake
        // in the table.
        if (HasFlag(flags, flag)) e.Fail(fmt::format("unlock kind {} is given twice", name));
        flags = flags | flag;
    }
    return flags;
}

std::string ReadFile(const std::filesystem::path& assetsFolder, const char* file) {
    drift::Files::ReadResult r =
        drift::Files::ReadAsset(assetsFolder / file, DataTableLoader::kMaxTableBytes);
    // Tested ahead of the general failure so that an oversized file is reported with the limit
    // instead of as missing or unreadable.
    if (r.status == drift::Files::ReadStatus::TooLarge)
        throw DataTableError(
            file, 0, 0,
            fmt::format("the file is larger than {} bytes", DataTableLoader::kMaxTableBytes));
    if (!r.ok())
        throw DataTableError(file, 0, 0,
                             fmt::format("the file is missing or cannot be read ({})", r.Reason()));
    // A member of a local is not moved implicitly on return; without std::move the whole text
    // would be copied.
    return std::move(r.bytes);
}

// Gives the list inside `shop` that belongs to the kind, so the reference is good only as long as
// `shop` is. SKILL leaves the switch for the final return, which gives every path a result.
std::vector<DataShop>& MutableList(DataShopSkin& shop, TypeEquipment type) {
    switch (type) {
    case TypeEquipment::HAT:
        return shop.listDataShopHats;
    case TypeEquipment::SKIN:
        return shop.listDataShopSkins;
    case TypeEquipment::PET:
        return shop.listDataShopPets;
    case TypeEquipment::SKILL:
        break;
    }
    return shop.listDataShopSkills;
}

// Reads the four lists with one loop, as their rows have the same form. `wheel` may be null, which
// skips the check that SPIN items can be won.
DataShopSkin ParseShop(const JsonSource& src, const DataTexture& items,
                       const DataLuckyWheel* wheel) {
    static const std::pair<const char*, TypeEquipment> kLists[] = {
        {"listDataShopHats", TypeEquipment::HAT},
        {"listDataShopSkins", TypeEquipment::SKIN},
        {"listDataShopPets", TypeEquipment::PET},
        {"listDataShopSkills", TypeEquipment::SKILL},
    };
    JsonNode root = src.Root();
    root.ExpectOnlyFields(
        {"listDataShopHats", "listDataShopSkins", "listDataShopPets", "listDataShopSkills"});
    DataShopSkin shop;
    for (auto [key, type] : kLists) {
        std::vector<DataShop>& out = MutableList(shop, type);
        // Starts afresh for each list, because ids are unique within a kind only: a hat 3 and a
        // pet 3 may both have rows.
        std::set<int> seen;
        for (const JsonNode& row : root.Array(key).Elements()) {
            row.ExpectOnlyFields(
                {"idSkin", "typeUnlock", "numberVideoUnlock", "numberCoinUnlock", "levelUnlock"});
            DataShop d;
            JsonNode idNode = row.Field("idSkin");
            d.idSkin = ReadItemId(idNode, type, items);
            if (!seen.insert(d.idSkin).second)
                idNode.Fail(
                    fmt::format("{} {} has a second shop row", drift::EnumName(type), d.idSkin));
            d.typeUnlock = ReadUnlock(row.Field("typeUnlock"));
            d.numberVideoUnlock = row.Int("numberVideoUnlock", 0, kAny);
            d.numberCoinUnlock = row.Int("numberCoinUnlock", 0, kAny);
            d.levelUnlock = row.Int("levelUnlock", 1, kAny);
            // The count matters only when VIDEO is among the unlock kinds. Without that flag 0 is
            // fine; with it, 0 would ask for no video at all.
            if (HasFlag(d.typeUnlock, TypeUnlockSkin::VIDEO) && d.numberVideoUnlock < 1)
                row.Field("numberVideoUnlock").Fail("a VIDEO unlock needs at least 1 video");
            // An item offered through SPIN must be obtainable there, either from a slice or from a
            // milestone; one match in either list is enough.
            if (wheel && HasFlag(d.typeUnlock, TypeUnlockSkin::SPIN)) {
                bool onWheel = false;
                for (const auto& slice : wheel->ListDataRewrds) {
                    // Shifts the slice kind so that HAT becomes 0, as in TypeEquipment. This works
                    // as long as HAT, SKIN and PET follow one another in the same order in both
                    // enums. GOLD has no counterpart and is excluded in the condition below.
                    int kind = static_cast<int>(slice.Type) - static_cast<int>(TypeGift::HAT);
                    onWheel =
                        onWheel || (slice.Type != TypeGift::GOLD &&
                                    kind == static_cast<int>(type) && slice.IdType == d.idSkin);
                }
                // Milestones already carry a TypeEquipment, so they compare without the shift.
                // They are also the only way to win a skill, as no slice kind read from the table
                // stands for one.
                for (const auto& m : wheel->ListDataReceiveFrees)
                    onWheel = onWheel || (m.Type == type && m.Id == d.idSkin);
                if (!onWheel)
                    row.Field("typeUnlock")
                        .Fail(fmt::format("{} {} is offered through the wheel (SPIN) but no wheel "
                                          "slice or milestone gives it",
                                          drift::EnumName(type), d.idSkin));
            }
            out.push_back(d);
        }
    }
    return shop;
}

} // namespace

DataTexture DataTableLoader::ParseDataTexture(std::string text, const std::string& file,
                                              const std::filesystem::path& assetsFolder) {
    JsonSource src(std::move(text), file);
    JsonNode root = src.Root();
    root.ExpectOnlyFields({"hats", "skins", "pets", "skills", "shopItemBackgrounds", "iconCoin",
                           "iconCoinLuckyWheel", "keyIcons"});
    DataTexture t;

    // The hat list has a fixed length and a second icon per entry, which keeps it out of the
    // shared loop below.
    for (const JsonNode& e : SizedArray(root, "hats", kHatCount, kHatCount, "hats").Elements()) {
        e.ExpectOnlyFields({"id", "name", "icon", "iconEquipped"});
        // The size before the push is the index the new entry will get, so the first hat must have
        // id 0, the next id 1.
        CheckIdIsPosition(e, t.ListIconHats.size());
        t.ListNameHats.push_back(e.String("name"));
        t.ListIconHats.push_back(ReadSprite(e.Field("icon"), assetsFolder));
        t.ListIconHatsEquipped.push_back(ReadSprite(e.Field("iconEquipped"), assetsFolder));
    }
    // Skins, pets and skills have entries of the same form. Each row names its JSON key, kind,
    // size limit and the two lists to fill, which point into `t`.
    struct Plain {
        const char* key;
        TypeEquipment type;
        std::size_t max;
        std::vector<Sprite>* icons;
        std::vector<std::string>* names;
    };
    for (const Plain& list :
         {Plain{"skins", TypeEquipment::SKIN, SIZE_MAX, &t.ListIconSkins, &t.ListNameSkins},
          Plain{"pets", TypeEquipment::PET, kMaxPets, &t.ListIconPets, &t.ListNamePets},
          Plain{"skills", TypeEquipment::SKILL, SIZE_MAX, &t.ListIconSkills, &t.ListNameSkills}}) {
        // Ids below the kind's first id have no item: their slots stay empty.
        list.icons->resize(static_cast<std::size_t>(DataTexture::FirstId(list.type)));
        // Names get the same empty slots as icons, so one id finds both. If the first id is 1,
        // slot 0 stays blank and the first entry in the file must have id 1.
        list.names->resize(list.icons->size());
        // The limits count entries in the file, not the empty slots: one real entry is required
        // even where slots were added.
        for (const JsonNode& e : SizedArray(root, list.key, 1, list.max, list.key).Elements()) {
            e.ExpectOnlyFields({"id", "name", "icon"});
            CheckIdIsPosition(e, list.icons->size());
            list.names->push_back(e.String("name"));
            list.icons->push_back(ReadSprite(e.Field("icon"), assetsFolder));
        }
    }
    for (const JsonNode& e : SizedArray(root, "shopItemBackgrounds", 2, 2, "pictures").Elements())
        t.ListSprBgItemShops.push_back(ReadSprite(e, assetsFolder));
    t.IconCoin = ReadSprite(root.Field("iconCoin"), assetsFolder);
    t.IconCoinLuckyWheel = ReadSprite(root.Field("iconCoinLuckyWheel"), assetsFolder);
    for (const JsonNode& e : SizedArray(root, "keyIcons", 2, 2, "pictures").Elements())
        t.ListIconSprKey.push_back(ReadSprite(e, assetsFolder));
    return t;
}

DataTextureSkin DataTableLoader::ParseDataTextureSkin(std::string text, const std::string& file,
                                                      const DataTexture& items,
                                                      const std::filesystem::path& assetsFolder) {
    JsonSource src(std::move(text), file);
    JsonNode root = src.Root();
    root.ExpectOnlyFields({"skins", "bodyOutlineMaterials", "hatOutlineMaterials"});
    DataTextureSkin t;
    // Ties this table to the item table: a skin added to one file without the other stops the
    // load.
    auto count = static_cast<std::size_t>(items.Count(TypeEquipment::SKIN));
    std::size_t position = 0;
    for (const JsonNode& e :
         SizedArray(root, "skins", count, count, "skins (one per skin icon)").Elements()) {
        e.ExpectOnlyFields({"id", "color", "texture"});
        // Checked before `position` moves on in the next line, so the entry with id 0 is stored
        // under the Skin of value 0, and so on upwards.
        CheckIdIsPosition(e, position);
        Skin skin = static_cast<Skin>(position++);
        t.dictColorSkin[skin] = ReadColor(e.Field("color"));
        t.dictTextureSkin[skin] = ReadSprite(e.Field("texture"), assetsFolder);
    }
    for (const JsonNode& e :
         SizedArray(root, "bodyOutlineMaterials", 1, SIZE_MAX, "colours").Elements())
        t.bodyOutlineMaterials.push_back(ReadColor(e));
    for (const JsonNode& e :
         SizedArray(root, "hatOutlineMaterials", 1, SIZE_MAX, "colours").Elements())
        t.hatOutlineMaterials.push_back(ReadColor(e));
    return t;
}

// Reads the slices and the free milestones. `items` must be loaded already, since both kinds of
// prize name item ids.
DataLuckyWheel DataTableLoader::ParseDataLuckyWheel(std::string text, const std::string& file,
                                                    const DataTexture& items) {
    JsonSource src(std::move(text), file);
    JsonNode root = src.Root();
    root.ExpectOnlyFields({"NumberSpinDaily", "ListDataRewrds", "ListDataReceiveFrees"});
    DataLuckyWheel w;
    w.NumberSpinDaily = root.Int("NumberSpinDaily", 0, kAny);

    JsonNode slices = SizedArray(root, "ListDataRewrds", kWheelSlices, kWheelSlices, "slices");
    for (const JsonNode& e : slices.Elements()) {
        e.ExpectOnlyFields({"Type", "IdType", "Amount", "NumberCoinReplace"});
        DataRewardLuckyWheel s;
        JsonNode typeNode = e.Field("Type");
        std::string name = typeNode.AsString();
        if (name == "GOLD")
            s.Type = TypeGift::GOLD;
        else if (name == "HAT")
            s.Type = TypeGift::HAT;
        else if (name == "SKIN")
            s.Type = TypeGift::SKIN;
        else if (name == "PET")
            s.Type = TypeGift::PET;
        else
            typeNode.Fail(
                fmt::format("unknown slice kind \"{}\" (known: GOLD, HAT, SKIN, PET)", name));
        // Which fields are required depends on the kind. Gold needs an Amount of at least 1; its
        // item fields may be left out, but when present they must still be numbers from 0 up.
        if (s.Type == TypeGift::GOLD) {
            s.Amount = e.Int("Amount", 1, kAny);
            if (auto id = e.OptionalField("IdType")) s.IdType = id->AsInt(0, kAny);
            if (auto c = e.OptionalField("NumberCoinReplace"))
                s.NumberCoinReplace = c->AsInt(0, kAny);
        } else {
            // The same shift as in the shop check, here to find the id range for the slice's item.
            // GOLD was handled above, so the result is a hat, skin or pet.
            auto kind = static_cast<TypeEquipment>(static_cast<int>(s.Type) -
                                                   static_cast<int>(TypeGift::HAT));
            s.IdType = ReadItemId(e.Field("IdType"), kind, items);
            s.NumberCoinReplace = e.Int("NumberCoinReplace", 0, kAny);
            // Optional for an item; when absent, the value set by the structure stays.
            if (auto a = e.OptionalField("Amount")) s.Amount = a->AsInt(0, kAny);
        }
        w.ListDataRewrds.push_back(s);
    }

    // NumberWin is at least 1, so starting from 0 lets the first milestone pass.
    int previous = 0;
    for (const JsonNode& e : root.Array("ListDataReceiveFrees").Elements()) {
        RewardEndGame m = ReadReward(e, items, kWheelBarSpins);
        // Milestones must rise strictly: 3, 5, 8 is accepted, while in 3, 5, 5 the last one fails.
        if (m.NumberWin <= previous)
            e.Field("NumberWin")
                .Fail(fmt::format("milestones must need more spins than the one before ({})",
                                  previous));
        previous = m.NumberWin;
        w.ListDataReceiveFrees.push_back(m);
    }
    return w;
}

DataShopSkin DataTableLoader::ParseDataShopSkin(std::string text, const std::string& file,
                                                const DataTexture& items,
                                                const DataLuckyWheel* wheel) {
    JsonSource src(std::move(text), file);
    return ParseShop(src, items, wheel);
}

DataRewardEndGame DataTableLoader::ParseDataRewardEndGame(std::string text, const std::string& file,
                                                          const DataTexture& items) {
    JsonSource src(std::move(text), file);
    JsonNode root = src.Root();
    root.ExpectOnlyFields({"Datas"});
    DataRewardEndGame r;
    // The file's order is kept, and at least one prize is required. Unlike the wheel milestones,
    // the NumberWin values need not rise.
    for (const JsonNode& e : SizedArray(root, "Datas", 1, SIZE_MAX, "prizes").Elements())
        r.Datas.push_back(ReadReward(e, items, kAny));
    return r;
}

DataNotification DataTableLoader::ParseDataNotification(std::string text, const std::string& file) {
    JsonSource src(std::move(text), file);
    JsonNode root = src.Root();
    root.ExpectOnlyFields({"DictDataNoti"});
    JsonNode dict = root.Object("DictDataNoti");
    dict.ExpectOnlyFields({"None", "Spin", "Open_App"});
    // Spin is the one entry that must exist; None and Open_App may be left out.
    if (!dict.Has("Spin"))
        dict.Fail("missing field \"Spin\": the reminders draw their texts from it");
    DataNotification n;
    // Goes through the enum and looks each name up in the file. An absent kind gets no map entry
    // at all, so code reading the map has to expect that.
    for (TypeNoti type : drift::EnumValues<TypeNoti>()) {
        auto entry = dict.OptionalField(std::string(drift::EnumName(type)));
        if (!entry) continue;
        entry->ExpectOnlyFields({"ListTitles", "ListContents"});
        DataNoti texts;
        // Titles and contents are read as separate lists. Each needs at least one text, but their
        // lengths may differ, so an index into one is not valid for the other.
        for (const JsonNode& e : SizedArray(*entry, "ListTitles", 1, SIZE_MAX, "texts").Elements())
            texts.ListTitles.push_back(e.AsString());
        for (const JsonNode& e :
             SizedArray(*entry, "ListContents", 1, SIZE_MAX, "texts").Elements())
            texts.ListContents.push_back(e.AsString());
        n.DictDataNoti[type] = std::move(texts);
    }
    return n;
}

// Throws on the first table that fails, so the caller gets a complete set or an exception. The
// order matters: the item table comes first because the later parsers check ids against it.
GameDataTables DataTableLoader::LoadAll(const std::filesystem::path& assetsFolder,
                                        bool checkPictures) {
    // Turning the check off empties only the path used to look for pictures; the tables themselves
    // are still read from assetsFolder.
    const std::filesystem::path pictures = checkPictures ? assetsFolder : std::filesystem::path{};
    GameDataTables t;
    t.texture = ParseDataTexture(ReadFile(assetsFolder, DataTableFiles::Texture),
                                 DataTableFiles::Texture, pictures);
    t.textureSkin = ParseDataTextureSkin(ReadFile(assetsFolder, DataTableFiles::TextureSkin),
                                         DataTableFiles::TextureSkin, t.texture, pictures);
    t.luckyWheel = ParseDataLuckyWheel(ReadFile(assetsFolder, DataTableFiles::LuckyWheel),
                                       DataTableFiles::LuckyWheel, t.texture);
    // The wheel is handed over filled, which turns on the check of SPIN rows.
    t.shopSkin = ParseDataShopSkin(ReadFile(assetsFolder, DataTableFiles::ShopSkin),
                                   DataTableFiles::ShopSkin, t.texture, &t.luckyWheel);
    t.rewardEndGame = ParseDataRewardEndGame(ReadFile(assetsFolder, DataTableFiles::RewardEndGame),
                                             DataTableFiles::RewardEndGame, t.texture);
    t.notification = ParseDataNotification(ReadFile(assetsFolder, DataTableFiles::Notification),
                                           DataTableFiles::Notification);
    drift::Log::Info("Data tables loaded: {} hats, {} skins, {} pets, {} skills, {} prizes",
                     t.texture.Count(TypeEquipment::HAT), t.texture.Count(TypeEquipment::SKIN),
                     t.texture.Count(TypeEquipment::PET), t.texture.Count(TypeEquipment::SKILL),
                     t.rewardEndGame.Datas.size());
    return t;
}

// Yields whatever could be loaded, so a caller has to cope with tables that are empty.
std::optional<GameDataTables>
DataTableLoader::TryLoadAll(const std::filesystem::path& assetsFolder) {
    // Each table on its own: a broken one is logged and left empty, the others still load. A
    // table that names items can only be checked against a loaded item table.
    GameDataTables t;
    int loaded = 0;
    // Reads a file and parses it under one handler, so a missing file and a malformed one are
    // treated alike. Only DataTableError is caught; other exceptions leave the function.
    auto load = [&](const char* file, auto&& parse) {
        try {
            parse(ReadFile(assetsFolder, file));
            // Counted after the parser has returned, so a table that threw is not included.
            ++loaded;
        } catch (const DataTableError& e) {
            drift::Log::Error("{}; the game goes on without this table", e.what());
        }
    };
    // The assignment happens once the parser has finished; if it throws, the target keeps its
    // empty state instead of half a table. The same goes for the calls below, which run in order
    // because they use earlier results.
    load(DataTableFiles::Texture, [&](std::string text) {
        t.texture = ParseDataTexture(std::move(text), DataTableFiles::Texture);
    });
    load(DataTableFiles::TextureSkin, [&](std::string text) {
        t.textureSkin =
            ParseDataTextureSkin(std::move(text), DataTableFiles::TextureSkin, t.texture);
    });
    load(DataTableFiles::LuckyWheel, [&](std::string text) {
        t.luckyWheel = ParseDataLuckyWheel(std::move(text), DataTableFiles::LuckyWheel, t.texture);
    });
    load(DataTableFiles::ShopSkin, [&](std::string text) {
        t.shopSkin =
            ParseDataShopSkin(std::move(text), DataTableFiles::ShopSkin, t.texture, &t.luckyWheel);
    });
    load(DataTableFiles::RewardEndGame, [&](std::string text) {
        t.rewardEndGame =
            ParseDataRewardEndGame(std::move(text), DataTableFiles::RewardEndGame, t.texture);
    });
    load(DataTableFiles::Notification, [&](std::string text) {
        t.notification = ParseDataNotification(std::move(text), DataTableFiles::Notification);
    });
    // One loaded table is enough for a result; nothing is returned only when all six failed.
    if (loaded == 0) return std::nullopt;
    return t;
}
