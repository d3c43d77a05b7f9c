#pragma once
// Creatives for the more-games panel's demo and tests, made in memory from code: a PNG picture,
// an animated GIF and a short H.264 MP4 video, each a little scene of the game's world (the
// sprout character on a coloured sky). Nothing is downloaded or shipped as a binary.
#include <cstdint>
#include <string>
#include <vector>

namespace drift::promo {

// RGB pixels, rows top-down.
struct Canvas {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
};

// One frame of a scene: `t` runs from 0 to 1 over an animation. `hue` picks the sky.
Canvas DrawScene(int width, int height, float t, int hue);

std::string MakePng(int width, int height, int hue);
std::string MakeGif(int width, int height, int frames, int hue, int delayHundredths = 10);
// An MP4 with its index at the end, as a camera or encoder writes it; empty when no H.264
// encoder is there.
std::string MakeMp4(int width, int height, int frames, int fps, int hue);

} // namespace drift::promo
