#include "game/enemies/EnemyEffects.h"

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "engine/core/Tween.h"
#include "engine/gfx/SpriteRenderer.h"
#include "game/audio/SoundManager.h"
#include "game/board/LevelObjects.h"
#include "game/board/PieceKit.h"

using namespace drift;

namespace {

// Pops out, fades and then removes its object.
class BurstAndFade : public Behaviour {
public:
    float duration = 0.4f;
    float startScale = 0.5f, endScale = 1.4f;

    void OnEnable() override {
        auto* sprite = GetComponent<SpriteRenderer>();
        if (!sprite) return;
        transform().SetLocalScale({startScale, startScale, 1});
        sprite->opacity = 1;
        Tweens::Scale(transform(), {endScale, endScale, 1}, duration).SetEase(Ease::OutCubic);
        sprite->Fade(0, duration).SetEase(Ease::InQuad);
        StartRoutine(RemoveWhenPlayed());
    }

private:
    Routine RemoveWhenPlayed() {
        co_await Wait(duration);
        Object::Destroy(&gameObject());
    }
};

void BuildEffect(GameObject& root, const char* sprite, Vec2 size, float duration, float endScale) {
    board::AddSprite(root, sprite, size, board::kFx);
    auto* burst = root.AddComponent<BurstAndFade>();
    burst->duration = duration;
    burst->endScale = endScale;
}

SoundManager* Sound() {
    return SoundManager::Instance();
}

} // namespace

namespace EnemyEffects {

void RegisterTemplates() {
    if (!Templates::Has(kExplosion))
        Templates::Register(kExplosion, [](GameObject& root) {
            BuildEffect(root, "art/board/explosion", {2.6f, 2.6f}, 0.45f, 1.5f);
        });
    if (!Templates::Has(kBulletHit))
        Templates::Register(kBulletHit, [](GameObject& root) {
            BuildEffect(root, "art/board/bullet_hit", {1.2f, 1.2f}, 0.25f, 1.2f);
        });
}

GameObject* Show(const char* path, GameObject& anyInLevel, Vec3 at, float angleDegrees) {
    RegisterTemplates();
    GameObject* fx = Templates::Instantiate(path, &LevelRootOf(anyInLevel));
    if (!fx) return nullptr;
    fx->transform().SetPosition({at.x, at.y, 0});
    fx->transform().SetEulerAngles({0, 0, angleDegrees});
    return fx;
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
