/*
 * Answers lookups on the loaded tables: icons, names, shop rows, skin colours, notification texts
 * and a random wheel slice. The methods are const and read only the members their table was filled
 * with, so they work in whatever order they are called. Unknown ids and kinds do not fail: they
 * come back as an empty text, white, null, an empty list or a zero count, and callers must expect
 * those.
 */
#include "game/data/DataTables.h"

#include "engine/core/Random.h"

namespace {

// The negative check has to come before the cast: -1 as a size_t would be a huge index.
Sprite At(const std::vector<Sprite>& list, int id) {
    if (id < 0 || id >= static_cast<int>(list.size())) return {};
    return list[static_cast<std::size_t>(id)];
}

// ListFor returns a reference, so its fallback list must outlive the call; hence the static.
const std::vector<DataShop>& Empty() {
    static const std::vector<DataShop> empty;
    return empty;
}

} // namespace

int DataLuckyWheel::GetIdLuckyWheel() const {
    if (ListDataRewrds.empty()) return -1; // a wheel table that did not load
    // The slice count is passed as the upper bound, so with 8 slices this relies on Range giving 0
    // to 7.
    return drift::Random::Range(0, static_cast<int>(ListDataRewrds.size()));
}

const std::vector<DataShop>& DataShopSkin::ListFor(TypeEquipment type) const {
    switch (type) {
    case TypeEquipment::HAT:
        return listDataShopHats;
    case TypeEquipment::SKIN:
        return listDataShopSkins;
    case TypeEquipment::PET:
        return listDataShopPets;
    case TypeEquipment::SKILL:
        return listDataShopSkills;
    }
    return Empty();
}

// Scans the rows in order, so the first wins if an id is repeated. The pointer leads into the
// table's own vector and is valid only while that list stays unchanged.
const DataShop* DataShopSkin::Find(TypeEquipment type, int id) const {
    for (const DataShop& row : ListFor(type))
        if (row.idSkin == id) return &row;
    return nullptr;
}

Sprite DataTexture::GetIconHat(int id) const {
    return At(ListIconHats, id);
}
Sprite DataTexture::GetIconHatEquipped(int id) const {
    return At(ListIconHatsEquipped, id);
}
Sprite DataTexture::GetIconSkin(int id) const {
    return At(ListIconSkins, id);
}
Sprite DataTexture::GetIconPet(int id) const {
    return At(ListIconPets, id);
}
Sprite DataTexture::GetIconSkill(int id) const {
    // Only -1 is mapped to 0; -2 still gives no icon, as does -1 when the list is empty.
    return At(ListIconSkills, id == -1 ? 0 : id);
}
Sprite DataTexture::GetIconKey(bool isActive) const {
    return At(ListIconSprKey, isActive ? 0 : 1);
}

Sprite DataTexture::GetIcon(TypeEquipment type, int id) const {
    switch (type) {
    case TypeEquipment::HAT:
        return GetIconHat(id);
    case TypeEquipment::SKIN:
        return GetIconSkin(id);
    case TypeEquipment::PET:
        return GetIconPet(id);
    case TypeEquipment::SKILL:
        return GetIconSkill(id);
    }
    return {};
}

// Unlike GetIcon, -1 has no special meaning here: a skill id of -1 gives an empty name.
std::string DataTexture::GetName(TypeEquipment type, int id) const {
    const std::vector<std::string>* names = nullptr;
    switch (type) {
    case TypeEquipment::HAT:
        names = &ListNameHats;
        break;
    case TypeEquipment::SKIN:
        names = &ListNameSkins;
        break;
    case TypeEquipment::PET:
        names = &ListNamePets;
        break;
    case TypeEquipment::SKILL:
        names = &ListNameSkills;
        break;
    }
    if (!names || id < 0 || id >= static_cast<int>(names->size())) return {};
    return (*names)[static_cast<std::size_t>(id)];
}

// Measured on the icon lists, not the name lists. The unused pet slot 0 is counted: 7 pet icons
// mean ids 1 to 6.
int DataTexture::Count(TypeEquipment type) const {
    switch (type) {
    case TypeEquipment::HAT:
        return static_cast<int>(ListIconHats.size());
    case TypeEquipment::SKIN:
        return static_cast<int>(ListIconSkins.size());
    case TypeEquipment::PET:
        return static_cast<int>(ListIconPets.size());
    case TypeEquipment::SKILL:
        return static_cast<int>(ListIconSkills.size());
    }
    return 0;
}

drift::Color DataTextureSkin::GetColor(Skin skin) const {
    auto it = dictColorSkin.find(skin);
    return it == dictColorSkin.end() ? drift::Color::White() : it->second;
}

Sprite DataTextureSkin::GetTexture(Skin skin) const {
    auto it = dictTextureSkin.find(skin);
    return it == dictTextureSkin.end() ? Sprite{} : it->second;
}

const DataNoti* DataNotification::Get(TypeNoti type) const {
    auto it = DictDataNoti.find(type);
    return it == DictDataNoti.end() ? nullptr : &it->second;
}
