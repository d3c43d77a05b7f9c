#pragma once
// Pictures decoded with SDL_image: PNG, JPEG and GIF, every frame of an animated GIF with its
// delay. The size a picture announces (and a GIF's frame count) is read from its header first
// and refused past the limits, so a small file from a server cannot make the decoder allocate
// gigabytes. Anything else is refused as "not a picture".
#include "engine/gfx/Pictures.h"

#include <memory>
#include <optional>
#include <string_view>

namespace drift::sdl {

std::shared_ptr<PictureDecoder> MakeSdlPictureDecoder();

// What a picture's header announces: its size and how many frames it has.
struct PictureHeader {
    enum class Format { Png, Jpeg, Gif };
    Format format = Format::Png;
    int width = 0, height = 0;
    int frames = 1;
};
// Nothing when the bytes are not a PNG, JPEG or GIF whose header can be read.
std::optional<PictureHeader> ReadPictureHeader(std::string_view bytes);

} // namespace drift::sdl
