#pragma once
// Short effects on the board, taken from the level's object pool and handing themselves back
// when they have played: a puff of dust where something lands on a belt, a flash where spikes
// strike. The enemies' explosions and bullet hits (EnemyEffects) are flashes from the same pool.
#include "engine/core/Math.h"

namespace drift {
class GameObject;
class ObjectPool;
} // namespace drift

namespace BoardEffects {

inline constexpr const char* kDust = "FX/Dust";
inline constexpr const char* kSpikeFlash = "FX/SpikeFlash";

// The pool of the level the object belongs to, made under the level's root on first use.
drift::ObjectPool& LevelPool(drift::GameObject& anyInLevel);

// An effect of the template from the level's pool, at a world point and turned about z by the
// angle; null (with an error) for an unknown template.
drift::GameObject* Spawn(drift::GameObject& anyInLevel, const char* path, drift::Vec3 at,
                         float angleDegrees = 0);

// The look of a flash: a sprite that pops out from startScale to endScale and fades over
// `duration` each time it is switched on, then goes back to its pool.
struct Flash {
    const char* sprite;
    drift::Vec2 size;
    float duration = 0.35f;
    float startScale = 0.4f, endScale = 1.3f;
};
// Builds a flash on a template's root.
void BuildFlash(drift::GameObject& root, const Flash& look);

void Dust(drift::GameObject& anyInLevel, drift::Vec3 at);
void SpikeFlash(drift::GameObject& anyInLevel, drift::Vec3 at);

// Registers the effect templates when they are missing (Templates::Clear drops them).
void RegisterTemplates();

} // namespace BoardEffects
