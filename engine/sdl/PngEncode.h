#pragma once
// Pictures of the screen as PNG, made quickly: RGB without alpha, light compression and no row
// filters. A 540 x 960 frame takes a few milliseconds, where SDL_image's writer takes five times
// that, which is most of a headless run's time.
#include <string>

namespace drift::sdl {

// Encodes 8-bit RGB rows (`pitch` bytes apart) into `out`; false when libpng fails.
bool EncodeRgbPng(const unsigned char* rgb, int width, int height, int pitch, std::string* out);

} // namespace drift::sdl
