#pragma once
// Targets ('*'): smashed when the character passes through or stops on them; when the last one
// is smashed the exit opens. A box stops in front of a target that is still there.
#include "game/level/Rules.h"

#include <string_view>

namespace drift::level::pieces {

inline constexpr std::string_view kTarget = "target";

// Targets not smashed yet.
int TargetsLeft(const Rules& rules, const Position& p);

} // namespace drift::level::pieces
