#pragma once
// What the enemies show and play: a robot's explosion and a bullet's hit on a wall, each a flash
// taken from the level's object pool and handed back to it once it has played (BoardEffects),
// and the sound manager's enemy sounds.
#include "engine/core/Math.h"

namespace drift {
class GameObject;
}

namespace EnemyEffects {

inline constexpr const char* kExplosion = "FX/RobotExplode";
inline constexpr const char* kBulletHit = "FX/BulletHit";

// Registers the effect templates when they are missing (Templates::Clear drops them).
void RegisterTemplates();

// Shows the effect at a world point (z = 0), turned by the angle about z, from the pool of the
// level of anyInLevel; it goes back to the pool when it has played.
drift::GameObject* Show(const char* path, drift::GameObject& anyInLevel, drift::Vec3 at,
                        float angleDegrees = 0);

void RobotExplode();
void RobotShot();
void RobotShotHitWall();
// The move loop: on while any enemy of the level moves.
void EnemyMove(bool moving);

} // namespace EnemyEffects
