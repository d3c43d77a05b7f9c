#pragma once
// The game's authored tables: item icons and names, the shop, the end-of-level reward chain,
// the lucky wheel, body skin colours and textures, notification texts. They are loaded once
// from assets/data (DataTableLoader) and only read afterwards.
#include "engine/core/Math.h"
#include "game/core/Types.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

// A picture: its path relative to the assets folder. Empty means no picture.
using Sprite = std::string;

// A body skin id (SKIN items).
using Skin = int;

// What a lucky wheel slice gives.
enum class TypeGift { GOLD = 0, HAT = 4, SKIN = 5, PET = 6 };

// How a shop item can be unlocked; several flags may be set together.
enum class TypeUnlockSkin { NONE = 0, SPIN = 2, COIN = 4, VIDEO = 8 };

constexpr TypeUnlockSkin operator|(TypeUnlockSkin a, TypeUnlockSkin b) {
    return static_cast<TypeUnlockSkin>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(TypeUnlockSkin value, TypeUnlockSkin flag) {
    return (static_cast<int>(value) & static_cast<int>(flag)) != 0;
}

// Which reminder a notification text belongs to.
enum class TypeNoti { None = 0, Spin = 1, Open_App = 2 };

// The chain of prizes that won levels work through.
struct DataRewardEndGame {
    std::vector<RewardEndGame> Datas;
};

// One slice of the lucky wheel.
struct DataRewardLuckyWheel {
    TypeGift Type = TypeGift::GOLD;
    int IdType = 0;            // item id for HAT, SKIN and PET slices
    int Amount = 0;            // coins of a GOLD slice
    int NumberCoinReplace = 0; // coins instead of an item already owned
};

struct DataLuckyWheel {
    int NumberSpinDaily = 3;
    std::vector<DataRewardLuckyWheel> ListDataRewrds; // the slices, in wheel order
    std::vector<RewardEndGame> ListDataReceiveFrees;  // milestones; NumberWin = spins needed

    // A slice index drawn uniformly; -1 when the table has no slices.
    int GetIdLuckyWheel() const;
};

// One row of the shop.
struct DataShop {
    int idSkin = 0;
    TypeUnlockSkin typeUnlock = TypeUnlockSkin::NONE;
    int numberVideoUnlock = 0;
    int numberCoinUnlock = 0;
    int levelUnlock = 1;
};

struct DataShopSkin {
    std::vector<DataShop> listDataShopHats;
    std::vector<DataShop> listDataShopSkins;
    std::vector<DataShop> listDataShopPets;
    std::vector<DataShop> listDataShopSkills;

    const std::vector<DataShop>& ListFor(TypeEquipment type) const;
    // The row of an item, or null when the shop does not sell it.
    const DataShop* Find(TypeEquipment type, int id) const;
};

// Icons and names of every item, plus the shared coin, key and card pictures.
struct DataTexture {
    std::vector<Sprite> ListIconHats;
    std::vector<Sprite> ListIconHatsEquipped;
    std::vector<Sprite> ListIconSkins;
    std::vector<Sprite> ListIconPets;
    std::vector<Sprite> ListIconSkills;
    std::vector<Sprite> ListSprBgItemShops; // 0 normal card, 1 equipped card
    Sprite IconCoin;
    Sprite IconCoinLuckyWheel;
    std::vector<Sprite> ListIconSprKey; // 0 a held key, 1 an empty key place

    // Display names, indexed by item id like the icons.
    std::vector<std::string> ListNameHats;
    std::vector<std::string> ListNameSkins;
    std::vector<std::string> ListNamePets;
    std::vector<std::string> ListNameSkills;

    // Each gives "" (no icon) for an id outside its list.
    Sprite GetIconHat(int id) const;
    Sprite GetIconHatEquipped(int id) const;
    Sprite GetIconSkin(int id) const;
    Sprite GetIconPet(int id) const;
    // -1 (no skill equipped) shows the first skill.
    Sprite GetIconSkill(int id) const;
    Sprite GetIconKey(bool isActive) const;

    // The icon by kind (skills with the -1 rule above).
    Sprite GetIcon(TypeEquipment type, int id) const;
    std::string GetName(TypeEquipment type, int id) const;
    // Item ids of a kind run from FirstId to Count - 1. Pets start at 1: PET 0 does not exist
    // and its icon slot stays empty.
    int Count(TypeEquipment type) const;
    static int FirstId(TypeEquipment type) { return type == TypeEquipment::PET ? 1 : 0; }
};

// Body skin colours and textures of the character's look, and its outline colours.
struct DataTextureSkin {
    std::map<Skin, drift::Color> dictColorSkin;
    std::map<Skin, Sprite> dictTextureSkin;
    std::vector<drift::Color> bodyOutlineMaterials;
    std::vector<drift::Color> hatOutlineMaterials;

    // White and no texture for a skin the table does not know.
    drift::Color GetColor(Skin skin) const;
    Sprite GetTexture(Skin skin) const;
};

struct DataNoti {
    std::vector<std::string> ListTitles;
    std::vector<std::string> ListContents;
};

struct DataNotification {
    std::map<TypeNoti, DataNoti> DictDataNoti;

    // Null when the table has no texts for that kind.
    const DataNoti* Get(TypeNoti type) const;
};

constexpr auto EnumNamesOf(TypeGift) {
    return drift::EnumNameTable<TypeGift>({{TypeGift::GOLD, "GOLD"},
                                           {TypeGift::HAT, "HAT"},
                                           {TypeGift::SKIN, "SKIN"},
                                           {TypeGift::PET, "PET"}});
}
// The keys of the notification table.
constexpr auto EnumNamesOf(TypeNoti) {
    return drift::EnumNameTable<TypeNoti>(
        {{TypeNoti::None, "None"}, {TypeNoti::Spin, "Spin"}, {TypeNoti::Open_App, "Open_App"}});
}
