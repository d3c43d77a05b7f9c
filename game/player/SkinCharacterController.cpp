/*
 * Puts a skin and a hat on a figure, either from the saved equipment through Init or one item at a
 * time through ChangeSkin and ChangeHat. The skin id is kept because the glow's colour is looked
 * up from it, while a hat is an object that is replaced at each change.
 */
#include "game/player/SkinCharacterController.h"

#include "engine/core/Templates.h"
#include "game/core/GameManager.h"
#include "game/core/PrefabStorage.h"
#include "game/data/PlayerDataManager.h"
#include "game/player/Character.h"
#include "game/player/FigureLayer.h"

using namespace drift;

void SkinCharacterController::Awake() {
    if (character && !meshFov) meshFov = character->fovMeshFilter;
}

void SkinCharacterController::Init() {
    auto* gm = GameManager::Instance;
    PlayerDataManager* data = gm ? gm->GetPlayerDataManager() : nullptr;
    if (!data) return;
    ChangeHat(data->GetIdEquipSkin(TypeEquipment::HAT));
    int body = data->GetIdEquipSkin(TypeEquipment::SKIN);
    // Only the body needs this default; a negative hat id is handled by ChangeHat itself.
    if (body == -1) {
        body = 0;
        data->SetIdEquipSkin(TypeEquipment::SKIN, body);
    }
    ChangeSkin(body);
}

void SkinCharacterController::ChangeSkin(TypeEquipment typeEquipment, int id) {
    switch (typeEquipment) {
    case TypeEquipment::SKIN:
        ChangeSkin(id);
        break;
    case TypeEquipment::HAT:
        ChangeHat(id);
        break;
    default:
        break;
    }
}

void SkinCharacterController::ChangeSkin(int id) {
    // Stored first, because SkinColor below reads it.
    skin = id;
    const ::DataTextureSkin* table = DataTextureSkin();
    if (renderer) {
        FigureLayer::SetSprite(*renderer, table ? table->GetTexture(id) : Sprite{});
        FigureLayer::SetColor(*renderer, Color::White());
    }
    if (meshFov) {
        Color glow = SkinColor();
        // The glow takes only its hue from the table; its opacity is fixed here.
        glow.a = 0.45f;
        FigureLayer::SetColor(*meshFov, glow);
    }
}

void SkinCharacterController::ChangeHat(int id) {
    // The old hat goes before any check, so an id without a template leaves the head bare.
    if (meshHat) {
        // Gone from this frame's drawing already, destroyed at its end.
        meshHat->SetActive(false);
        Object::Destroy(meshHat.get());
        meshHat = nullptr;
    }
    if (!hatParentPosition) return;
    PrefabStorage* storage = PrefabStorage::Instance();
    if (!storage) return;
    std::string path;
    // Negative ids must be caught before the cast, which would turn them into huge indices. An id
    // past the end leaves the path empty, and no hat is made.
    if (id < 0)
        path = storage->DefaultHat;
    else if (static_cast<std::size_t>(id) < storage->Hats.size())
        path = storage->Hats[static_cast<std::size_t>(id)];
    if (path.empty() || !Templates::Has(path)) return;
    meshHat = Templates::Instantiate(path, hatParentPosition.get());
}

const DataTextureSkin* SkinCharacterController::DataTextureSkin() const {
    auto* gm = GameManager::Instance;
    return gm ? gm->dataTextureSkin : nullptr;
}

Color SkinCharacterController::SkinColor() const {
    const ::DataTextureSkin* table = DataTextureSkin();
    return table ? table->GetColor(skin) : Color::White();
}
