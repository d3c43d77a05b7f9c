#pragma once
// The native size of an image read from its first bytes, without decoding or rasterising it: an
// SVG's root element (width and height, else its viewBox, at 96 dots an inch as SDL_image reads
// them) or a PNG's header. Nothing when the bytes do not say (the caller then decodes).
#include "engine/core/Math.h"

#include <optional>
#include <string_view>

namespace drift {

std::optional<Vec2> ImageNativeSize(std::string_view bytes);

} // namespace drift
