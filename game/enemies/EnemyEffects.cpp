/*
 * Shows the enemies' effects in a level and passes their sound requests to the sound manager. Show
 * makes sure the templates exist and then has BoardEffects spawn the one named by its path. The
 * sound functions share one lookup of the manager and do nothing when there is none.
 */
#include "game/enemies/EnemyEffects.h"

#include "engine/core/Templates.h"
#include "game/audio/SoundManager.h"
#include "game/board/BoardEffects.h"

using namespace drift;

namespace {

SoundManager* Sound() {
    return SoundManager::Instance();
}

} // namespace

namespace EnemyEffects {

// Each template is looked up before it is registered, so a repeated call adds nothing while both
// are still there.
void RegisterTemplates() {
    if (!Templates::Has(kExplosion))
        Templates::Register(kExplosion, [](GameObject& root) {
            BoardEffects::BuildFlash(root, {.sprite = "art/board/explosion",
                                            .size = {2.6f, 2.6f},
                                            .duration = 0.45f,
                                            .startScale = 0.5f,
                                            .endScale = 1.5f});
        });
    if (!Templates::Has(kBulletHit))
        Templates::Register(kBulletHit, [](GameObject& root) {
            BoardEffects::BuildFlash(root, {.sprite = "art/board/bullet_hit",
                                            .size = {1.2f, 1.2f},
                                            .duration = 0.25f,
                                            .startScale = 0.5f,
                                            .endScale = 1.2f});
        });
}

GameObject* Show(const char* path, GameObject& anyInLevel, Vec3 at, float angleDegrees) {
    // A Templates::Clear since the last effect may have dropped the templates, so they are
    // restored ahead of every spawn.
    RegisterTemplates();
    return BoardEffects::Spawn(anyInLevel, path, {at.x, at.y, 0}, angleDegrees);
}

void RobotExplode() {
    if (auto* s = Sound()) s->PlaySoundRobotExplode();
}
void RobotShot() {
    if (auto* s = Sound()) s->PlaySoundRobotShot();
}
void RobotShotHitWall() {
    if (auto* s = Sound()) s->PlaySoundRobotShotHitWall();
}
void EnemyMove(bool moving) {
    if (auto* s = Sound()) moving ? s->PlaySoundEnemyMove() : s->StopSoundEnemyMove();
}

} // namespace EnemyEffects
