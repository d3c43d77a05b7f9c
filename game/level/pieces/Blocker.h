#pragma once
// Pieces that close behind the character. A road blocker ('+') is a floor-like cell that turns
// into a wall once the character has left it, for the character and boxes alike. A pop-up gate
// ('=') is a gate cell the character passes while its barrier is down and that raises the
// barrier once the character has left it; a box stops in front of it, as at the exit.
#include <string_view>

namespace drift::level::pieces {

inline constexpr std::string_view kBlocker = "blocker";
inline constexpr std::string_view kPopUp = "popup";

} // namespace drift::level::pieces
