/*
 * Builds the effect templates and spawns them from one pool per level. Spawn registers missing
 * templates, finds or makes the pool under the level's root, then places and turns the object.
 * Flashes are retired by a timer and dust by the end of its particles, and PopAndFade resets a
 * flash whenever it is enabled.
 */
#include "game/board/BoardEffects.h"

#include "engine/core/ObjectPool.h"
#include "engine/core/Templates.h"
#include "engine/core/Tween.h"
#include "engine/gfx/ParticleSystem.h"
#include "engine/gfx/SpriteRenderer.h"
#include "game/board/AutoDestructor.h"
#include "game/board/LevelObjects.h"

using namespace drift;

namespace {

// Drawn above the pieces and the character.
constexpr int kEffectOrder = 7;

// A flash that pops out and fades each time it is switched on.
class PopAndFade : public Behaviour {
public:
    float duration = 0.35f;
    float startScale = 0.4f, endScale = 1.3f;

    void OnEnable() override {
        auto* sprite = GetComponent<SpriteRenderer>();
        if (!sprite) return;
        // A reused flash still has the end state of its last run, by default scale 1.3 and opacity
        // 0, and perhaps running tweens. Both are cleared before the new run starts.
        Tweens::Kill(transform());
        Tweens::Kill(*sprite);
        transform().SetLocalScale({startScale, startScale, 1});
        sprite->opacity = 1;
        Tweens::Scale(transform(), {endScale, endScale, 1}, duration).SetEase(Ease::OutCubic);
        sprite->Fade(0, duration).SetEase(Ease::InQuad);
    }
};

void BuildDust(GameObject& root) {
    auto* burst = root.AddComponent<ParticleSystem>();
    burst->sprite = "art/board/dust";
    burst->count = 6;
    burst->lifetime = 0.35f;
    burst->speed = 5;
    burst->startSize = 0.7f;
    burst->endSize = 0.25f;
    burst->sortingOrder = kEffectOrder;
    root.AddComponent<AutoDestructorFX>();
}

void BuildSpikeFlash(GameObject& root) {
    BoardEffects::BuildFlash(root, {.sprite = "art/board/spark", .size = {2.4f, 2.4f}});
}

} // namespace

namespace BoardEffects {

// With the default duration of 0.35 the object is retired after 0.4 seconds. AutoDestructor's
// isPutToPool stays true, so it goes back to the pool.
void BuildFlash(GameObject& root, const Flash& look) {
    auto* sprite = root.AddComponent<SpriteRenderer>();
    sprite->sprite = look.sprite;
    sprite->size = look.size;
    sprite->sortingOrder = kEffectOrder;
    auto* pop = root.AddComponent<PopAndFade>();
    pop->duration = look.duration;
    pop->startScale = look.startScale;
    pop->endScale = look.endScale;
    // A little after the fade, so the last faded frame is drawn before it goes.
    root.AddComponent<AutoDestructor>()->timeDestroy = look.duration + 0.05f;
}

GameObject* Spawn(GameObject& anyInLevel, const char* path, Vec3 at, float angleDegrees) {
    // Repeated on each spawn because the templates may have been cleared since the last one; the
    // Has checks prevent a second registration.
    RegisterTemplates();
    GameObject* fx = LevelPool(anyInLevel).Spawn(path, at);
    // Sets the whole rotation, so a reused object keeps no angle from its last use.
    if (fx) fx->transform().SetEulerAngles({0, 0, angleDegrees});
    return fx;
}

void RegisterTemplates() {
    if (!Templates::Has(kDust)) Templates::Register(kDust, BuildDust);
    if (!Templates::Has(kSpikeFlash)) Templates::Register(kSpikeFlash, BuildSpikeFlash);
}

ObjectPool& LevelPool(GameObject& anyInLevel) {
    GameObject& root = LevelRootOf(anyInLevel);
    if (auto* pool = root.GetComponentInChildren<ObjectPool>(true)) return *pool;
    return *GameObject::Create("Pool", &root)->AddComponent<ObjectPool>();
}

void Dust(GameObject& anyInLevel, Vec3 at) {
    Spawn(anyInLevel, kDust, at);
}

void SpikeFlash(GameObject& anyInLevel, Vec3 at) {
    Spawn(anyInLevel, kSpikeFlash, at);
}

} // namespace BoardEffects
