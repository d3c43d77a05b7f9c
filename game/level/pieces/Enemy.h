#pragma once
// Enemies: robots that patrol or shoot on their own timing, driven by the level's script. A
// level declares each in its header with its kind and the way it faces at the start,
// "enemy: s spike left" or "enemy: g gun down", and puts the letter on the cell the enemy
// starts on (floor beneath). The header's order is the order of the script's list of enemies
// ('script:', game/level/LevelScripts.h). Their moves depend on time, so the slide rules cannot
// prove such a level: it needs a timed proof, replaying its stored timed solution through the
// game.
#include "game/level/Level.h"

#include <string_view>
#include <vector>

namespace drift::level::pieces {

inline constexpr std::string_view kEnemy = "enemy";

enum class EnemyKind : int { Spike = 0, Gun = 1 };
const char* EnemyKindName(EnemyKind kind); // "spike", "gun"

// One enemy as its level declares it.
struct EnemyEntry {
    char letter = 0;
    EnemyKind kind = EnemyKind::Spike;
    Direction facing = Direction::Left;
    Cell cell;
    int line = 0; // of its declaration
};

// The level's enemies in the order its header declares them.
std::vector<EnemyEntry> EnemiesOf(const Level& level);

} // namespace drift::level::pieces
