#pragma once
// Short effects on the board, taken from the level's object pool and handing themselves back
// when they have played: a puff of dust where something lands on a belt, a flash where spikes
// strike.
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

void Dust(drift::GameObject& anyInLevel, drift::Vec3 at);
void SpikeFlash(drift::GameObject& anyInLevel, drift::Vec3 at);

// Registers the effect templates when they are missing (Templates::Clear drops them).
void RegisterTemplates();

} // namespace BoardEffects
