#pragma once
// Enemies: robots that patrol or shoot on their own timing, driven by the level's script. A
// level declares each in its header, "enemy: s spike" or "enemy: g gun", and puts the letter on
// the cell the enemy starts on (floor beneath). Their moves depend on time, so the slide rules
// cannot prove such a level: it needs a timed proof by replaying a stored solution through the
// game. The game does not build enemies yet.
#include <string_view>

namespace drift::level::pieces {

inline constexpr std::string_view kEnemy = "enemy";

// Label::variant of an enemy.
enum class EnemyKind : int { Spike = 0, Gun = 1 };

} // namespace drift::level::pieces
