#pragma once
// Vents and line teleporters: whatever slides into one comes out of its partner at once, still
// sliding the same way. A vent is a digit paired by a header line, one way ("vent: 1 -> 2") or
// both ways ("vent: 1 <-> 2"); a line teleporter is two rows of cells, each row a letter
// ("teleport: a <-> b"), paired cell by cell in reading order (rows of unequal length pair only
// the indexes both have). Both stand on no floor: a floor cell under a vent would clear the
// flag that keeps its partner from sending the character straight back.
//
// What went through is "just teleported" (Player::isJustTeleported, PushBox::isJustTeleported):
// vents and teleporters ignore it until it crosses a floor cell or hits a wall or a gate. One
// rule covers both kinds, since they share that flag.
#include "game/level/Rules.h"

#include <string_view>

namespace drift::level::pieces {

inline constexpr std::string_view kVent = "vent";
inline constexpr std::string_view kTeleporter = "teleporter";

// The slide rule of a level's vents and line teleporters together.
std::unique_ptr<GridRule> MakeTeleportRule(RuleSetup& setup);

// Line teleporters: Label::variant is 2 x the pair's number (from 0) for the first row, one more
// for the second. Vents: the pair's number.
inline int TeleportPairOf(int variant) {
    return variant / 2;
}
inline bool IsFirstRow(int variant) {
    return variant % 2 == 0;
}

} // namespace drift::level::pieces
