#pragma once
// Pressure buttons and the two-leaf gates they work. A gate is a letter declared by
// "gate: G" ("gate: G x" or "gate: G y" chooses how its leaves open; by default they open into
// the walls beside it); a button is a letter declared by "button: a -> G" after its gate. A gate
// is solid while closed. A button opens its gate when the character or a box comes onto it and
// closes it when that one leaves; it counts nothing, so the last of these events decides. Both
// stand on floor.
#include <string_view>

namespace drift::level::pieces {

inline constexpr std::string_view kGate = "gate";
inline constexpr std::string_view kButton = "button";

// Label::variant of a gate: how its leaves open.
enum class GateLeaves : int { Auto = 0, X = 1, Y = 2 };

} // namespace drift::level::pieces
