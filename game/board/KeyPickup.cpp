/*
 * Gives the level's key once. Start hides a key that either record already marks as taken;
 * otherwise the first touch by the character hides it, marks the records, pays the wallet and then
 * plays the sound and the flight to the top bar. Sound and flight are optional: a missing sound
 * manager, UI or camera skips them, with the key already paid.
 */
#include "game/board/KeyPickup.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Layout.h"
#include "engine/physics/Collider2D.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/Profile.h"
#include "game/ui/UiController.h"
#include "game/ui/UiTop.h"

int KeyPickup::LevelIndex() const {
    const drift::Scene* scene = gameObject().scene();
    return scene ? scene->buildIndex() : 0;
}

void KeyPickup::Start() {
    auto* gm = GameManager::Instance;
    PlayerDataManager* data = gm ? gm->GetPlayerDataManager() : nullptr;
    const int level = LevelIndex();
    // Level 0 means no level scene, so there is no record to look up and the key stays visible.
    if (!data || level <= 0) return;
    // dataLevel describes one level at a time, so its flag counts only when its level number
    // matches this one.
    const bool recorded = gm->dataLevel.level == level && gm->dataLevel.isKeyCollected;
    if (recorded || data->GetKeyCollected(level)) {
        collected_ = true;
        gameObject().SetActive(false);
    }
}

void KeyPickup::OnTriggerEnter2D(drift::Collider2D& other) {
    // The flag is set before anything else happens, so a second trigger report can't pay the key
    // twice.
    if (collected_ || !other.gameObject().CompareTag("Player")) return;
    collected_ = true;
    const drift::Vec3 where = transform().position();
    gameObject().SetActive(false);

    auto* gm = GameManager::Instance;
    PlayerDataManager* data = gm ? gm->GetPlayerDataManager() : nullptr;
    if (!data) return;
    const int level = LevelIndex();
    // Marked before it is paid: a crash in between loses a key, never gives two.
    if (level > 0) data->SetKeyCollected(level);
    if (gm->dataLevel.level == level) {
        gm->dataLevel.isKeyCollected = true;
        data->SetDataLevel(gm->dataLevel);
    }
    gm->Profile().AddKey(1, kSource);
    drift::Log::Info("Key of level {} collected", level);
    if (auto* sound = SoundManager::Instance())
        sound->PlaySoundCollectible(TypeSoundIngame::PICK_COIN);

    auto* ui = UiController::Main();
    drift::Camera* camera = drift::Camera::main();
    if (ui && ui->UiTop && camera) {
        const drift::Vec2 viewport = camera->WorldToViewportPoint(where);
        ui->UiTop->FlyKeyFrom(
            {viewport.x * drift::kReferenceWidth, viewport.y * drift::kReferenceHeight});
    }
}
