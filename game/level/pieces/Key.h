#pragma once
// A key ('K'): picked up when the character slides over its cell or stops on it, at most one
// per level. It changes nothing in a slide, so it has no slide rule.
#include <string_view>

namespace drift::level::pieces {

inline constexpr std::string_view kKey = "key";

} // namespace drift::level::pieces
