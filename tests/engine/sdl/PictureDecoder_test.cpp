// Pictures decoded from bytes: PNG, JPEG and every frame of a GIF, with the size a header
// announces checked before anything is allocated.
#include "engine/sdl/SdlPictureDecoder.h"
#include "engine/sdl/PngEncode.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drift::sdl {
namespace {

// Encodes a w by h picture with every channel at 200. Its rows are packed, so the stride handed to
// the encoder is w * 3.
std::string Png(int w, int h) {
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3, 200);
    std::string out;
    EncodeRgbPng(rgb.data(), w, h, w * 3, &out);
    return out;
}

// Goes through a file in the temp folder and reads the bytes back. Each call uses the same file
// name and overwrites the one before.
std::string Jpeg(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 10, 200, 30));
    const std::string path = testing::TempDir() + "drift-decoder.jpg";
    IMG_SaveJPG(s, path.c_str(), 90);
    SDL_FreeSurface(s);
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    std::string bytes(static_cast<size_t>(SDL_RWsize(rw)), '\0');
    SDL_RWread(rw, bytes.data(), 1, bytes.size());
    SDL_RWclose(rw);
    return bytes;
}

// A GIF of `frames` 2 x 2 frames, each one uncompressed block.
std::string Gif(int w, int h, int frames) {
    std::string g = "GIF89a";
    // Low byte first, as GIF stores its 16-bit numbers: 64 goes out as 0x40 0x00.
    auto u16 = [&](int v) { g += static_cast<char>(v & 0xFF), g += static_cast<char>(v >> 8); };
    u16(w);
    u16(h);
    // The explicit length keeps the zero bytes; a plain C string would end at the first one.
    g += std::string("\x80\x00\x00", 3); // two global colours
    g += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);
    for (int f = 0; f < frames; ++f) {
        g += std::string("\x21\xF9\x04\x00\x01\x00\x00\x00", 8); // 10 ms
        g += '\x2C';
        // The frame stays 2 x 2 whatever the screen size is, so Gif(64, 64, 3) announces a large
        // canvas in few bytes.
        u16(0), u16(0), u16(2), u16(2);
        g += '\0';
        g += std::string("\x02\x02\x44\x01\x00", 5); // LZW: four pixels of colour 0
    }
    g += '\x3B';
    return g;
}

TEST(PictureDecoder, DecodesPicturesAndEveryFrameOfAGif) {
    auto decoder = MakeSdlPictureDecoder();
    std::string error;
    auto png = decoder->Decode(Png(5, 3), {}, error);
    ASSERT_TRUE(png) << error;
    EXPECT_EQ(png->frames.at(0)->width, 5);
    // Four bytes a pixel, though the PNG was made from three: 5 * 3 * 4 = 60.
    EXPECT_EQ(png->frames.at(0)->rgba.size(), 5u * 3 * 4);
    auto jpeg = decoder->Decode(Jpeg(8, 6), {}, error);
    ASSERT_TRUE(jpeg) << error;
    EXPECT_EQ(jpeg->frames.at(0)->height, 6);
    auto gif = decoder->Decode(Gif(2, 2, 3), {}, error);
    ASSERT_TRUE(gif) << error;
    EXPECT_EQ(gif->frames.size(), 3u);
    EXPECT_FLOAT_EQ(gif->seconds.at(0), 0.1f) << "10 ms shows for 100 ms, as in browsers";
}

TEST(PictureDecoder, RefusesWhatIsNoPictureOrAnnouncesTooMuch) {
    std::string hugePng = Png(2, 2);
    hugePng[16] = '\x00', hugePng[17] = '\x01', hugePng[18] = '\x00', hugePng[19] = '\x00'; // 65536 wide
    std::string hugeJpeg = Jpeg(8, 8);
    const size_t sof = hugeJpeg.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    // The two marker bytes are followed by a 2-byte length and a 1-byte precision, so this is the
    // high byte of the height. With the low byte still 8 it reads 0x7F08, 32520.
    hugeJpeg[sof + 5] = '\x7F'; // 32 000 and more high
    // Bytes paired with the limits they are decoded under; {} keeps the defaults. The budget case
    // allows two 64 x 64 frames, 32768 bytes, and its GIF needs three, 49152.
    const struct {
        const char* name;
        std::string bytes;
        PictureLimits limits;
    } cases[] = {
        {"text", "<html>not a picture</html>", {}},
        {"empty", "", {}},
        {"a PNG header past the side limit", hugePng, {}},
        {"a JPEG header past the side limit", hugeJpeg, {}},
        {"a GIF with more frames than allowed", Gif(2, 2, 5), {.maxFrames = 4}},
        {"GIF frames past the pixel budget", Gif(64, 64, 3), {.maxPixelBytes = 64 * 64 * 4 * 2}},
        {"a PNG cut after its header", Png(4, 4).substr(0, 40), {}},
    };
    auto decoder = MakeSdlPictureDecoder();
    for (const auto& c : cases) {
        // Fresh for each case, so a message left by an earlier one cannot pass for this one's.
        std::string error;
        EXPECT_FALSE(decoder->Decode(c.bytes, c.limits, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

} // namespace
} // namespace drift::sdl
