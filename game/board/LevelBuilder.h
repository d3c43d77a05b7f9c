#pragma once
// Builds a level scene's objects from a parsed level: floor cells, walls (and an invisible rim
// wherever the grid ends beside a walkable cell), the character, targets, push boxes, the exit
// gate, the swipe input, the score keeper and the level manager on the level's root.
#include "engine/core/Math.h"
#include "game/level/Level.h"

namespace drift {
class GameObject;
}

namespace LevelBuilder {

// Board geometry. Cells are 2 units. Floor triggers are small squares at the cell centres, so a
// character or box resting on a cell overlaps that cell alone.
inline constexpr float kFloorTriggerSize = 0.2f;
inline constexpr float kWallSize = 2.0f;
// A box narrower than its cell slides along walls without touching them.
inline constexpr float kBoxSize = 1.9f;
// A target's neighbourhood: wide enough that a pushed box makes the target solid before it
// reaches it, narrow enough that the character pushing that box from two cells back is not in it.
inline constexpr float kTargetZoneSize = 5.4f;

// Builds the level in the scene being built and returns its root (named after the level).
drift::GameObject* Build(const drift::level::Level& level);

drift::Vec3 CellPosition(const drift::level::Level& level, drift::level::Cell cell);

} // namespace LevelBuilder
