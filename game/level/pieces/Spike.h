#pragma once
// Spike blocks ('X'): a deadly cell. The character that slides into one dies, which loses the
// level; a box is stopped on the cell in front of it, because the spikes turn solid while a box
// is near.
#include <string_view>

namespace drift::level::pieces {

inline constexpr std::string_view kSpike = "spike";

} // namespace drift::level::pieces
