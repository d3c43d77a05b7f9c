/*
 * Ties a presentation character to its pet and its facing. Start dresses the figure and then
 * fetches the pet, but only if dressOnStart is set; otherwise InitPet waits for an outside caller.
 * Enabling and disabling the character pass through ShowPet, because a pet made beside the
 * character, not under it, would not be switched off with it.
 */
#include "game/player/Character.h"

#include "engine/core/Templates.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/GameManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/player/CharacterArt.h"
#include "game/player/PetController.h"
#include "game/player/SkinCharacterController.h"

using namespace drift;

SkinCharacterController* Character::SkinCharacter() const {
    return skinCharacter.get();
}

void Character::Start() {
    if (!dressOnStart) return;
    if (auto* skin = skinCharacter.get()) skin->Init();
    InitPet();
}

void Character::Update() {
    if (auto* body = GetComponent<Rigidbody2D>()) {
        const Vec2 v = body->velocity();
        const float length = v.magnitude();
        // At or below 0.1 the last facing stays, which also avoids dividing by zero. A velocity of
        // (3, 4) has length 5 and gives (0.6, 0.8, 0).
        if (length > 0.1f) forward = Vec3(v.x / length, v.y / length, 0);
    }
}

void Character::InitPet() {
    auto* gm = GameManager::Instance;
    PlayerDataManager* data = gm ? gm->GetPlayerDataManager() : nullptr;
    const int id = data ? data->GetIdEquipSkin(TypeEquipment::PET) : -1;
    // With pet 2 present and 3 equipped, the old object is destroyed and the reference cleared
    // first, so a missing template leaves no pet.
    if (!petController || petController->id != id) {
        if (petController) Object::Destroy(&petController->gameObject());
        petController = nullptr;
        const std::string path = CharacterArt::PetTemplate(id);
        if (id != -1 && !path.empty() && Templates::Has(path)) {
            GameObject* parent = petParent ? petParent.get() : gameObject().parent();
            if (GameObject* pet = Templates::Instantiate(path, parent))
                if ((petController = pet->GetComponent<PetController>())) petController->id = id;
        }
    }
    if (!petController) return;
    petController->Init(this);
    ShowPet(gameObject().activeInHierarchy());
}

void Character::ShowPet(bool shown) {
    if (petController) petController->gameObject().SetActive(shown);
}

void Character::OnEnable() {
    ShowPet(true);
}

void Character::OnDisable() {
    ShowPet(false);
}
