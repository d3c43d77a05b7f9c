/*
 * Recognises PNG, JPEG and GIF bytes by parsing their headers by hand, then has SDL_image decode
 * them into plain RGBA frames with a duration each. The size and frame count from the header are
 * held against the caller's limits first, so SDL_image gets the bytes only once they pass. A GIF
 * becomes one picture per frame, while a PNG or JPEG becomes a single picture with a duration of
 * 0. The decoder object keeps no state between calls; SDL_image's start-up is shared and runs
 * once, when the first decoder is made.
 */
#include "engine/sdl/SdlPictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <mutex>

namespace drift::sdl {

namespace {

// The cast keeps bytes from 0x80 up positive where char is signed. There is no range check here,
// so callers compare the index with size() first.
unsigned Byte(std::string_view b, std::size_t i) { return static_cast<unsigned char>(b[i]); }

// IHDR is a PNG's first chunk, so the size sits at fixed places: width at byte 16, height at byte
// 20, both big-endian. That is why 24 bytes are enough.
std::optional<PictureHeader> PngHeader(std::string_view b) {
    constexpr std::string_view signature("\x89PNG\r\n\x1a\n", 8);
    if (b.size() < 24 || b.substr(0, 8) != signature || b.substr(12, 4) != "IHDR")
        return std::nullopt;
    auto u32 = [&](std::size_t i) {
        return (std::uint64_t{Byte(b, i)} << 24) | (Byte(b, i + 1) << 16) |
               (Byte(b, i + 2) << 8) | Byte(b, i + 3);
    };
    const std::uint64_t w = u32(16), h = u32(20);
    // Up to 2^30 the casts to int keep their value, and width x height x 4 reaches at most 2^62,
    // which fits the 64-bit product in Decode.
    if (w == 0 || h == 0 || w > 1u << 30 || h > 1u << 30) return std::nullopt;
    return PictureHeader{PictureHeader::Format::Png, static_cast<int>(w), static_cast<int>(h), 1};
}

// Steps from segment to segment until a frame header gives the size. Whole segments are skipped by
// their length, so a thumbnail embedded in one is not mistaken for the picture.
std::optional<PictureHeader> JpegHeader(std::string_view b) {
    if (b.size() < 4 || Byte(b, 0) != 0xFF || Byte(b, 1) != 0xD8) return std::nullopt;
    std::size_t pos = 2;
    while (pos + 4 <= b.size()) {
        if (Byte(b, pos) != 0xFF) return std::nullopt;
        const unsigned marker = Byte(b, pos + 1);
        if (marker == 0xFF) { // fill byte
            ++pos;
            continue;
        }
        // These markers stand alone, with no length after them.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            pos += 2;
            continue;
        }
        // The length counts its own two bytes but not the marker: a length of 16 moves pos on by
        // 18. Below 2 it could not even hold itself, so the data is refused.
        const std::size_t length = (Byte(b, pos + 2) << 8) | Byte(b, pos + 3);
        // C4, C8 and CC lie in the frame header range but are not frame headers.
        const bool frameHeader = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 &&
                                 marker != 0xC8 && marker != 0xCC;
        if (frameHeader) {
            if (pos + 9 > b.size()) return std::nullopt;
            // Height is stored before width, after the length and one byte of sample precision.
            const int h = static_cast<int>((Byte(b, pos + 5) << 8) | Byte(b, pos + 6));
            const int w = static_cast<int>((Byte(b, pos + 7) << 8) | Byte(b, pos + 8));
            if (w == 0 || h == 0) return std::nullopt;
            return PictureHeader{PictureHeader::Format::Jpeg, w, h, 1};
        }
        if (length < 2) return std::nullopt;
        pos += 2 + length;
    }
    return std::nullopt;
}

// Walks a GIF's blocks to count its frames without decoding any.
std::optional<PictureHeader> GifHeader(std::string_view b) {
    if (b.size() < 13 || (b.substr(0, 6) != "GIF87a" && b.substr(0, 6) != "GIF89a"))
        return std::nullopt;
    // GIF sizes are little-endian: bytes 0x40 0x01 give 320. The frame count starts at 0 and grows
    // as image blocks are met.
    PictureHeader header{PictureHeader::Format::Gif, static_cast<int>(Byte(b, 6) | (Byte(b, 7) << 8)),
                         static_cast<int>(Byte(b, 8) | (Byte(b, 9) << 8)), 0};
    if (header.width == 0 || header.height == 0) return std::nullopt;
    // The top bit says a table follows, and the low three bits n mean 2^(n+1) colours of three
    // bytes. Flags of 0x87 give 3 << 8, so 768 bytes.
    auto colourTable = [](unsigned flags) -> std::size_t {
        return (flags & 0x80) ? 3u << ((flags & 7) + 1) : 0;
    };
    std::size_t pos = 13 + colourTable(Byte(b, 10));
    // Sub-blocks are a length byte and that many bytes, ended by a length of 0. In a cut-off file
    // pos can land past the end, where the loop conditions stop the walk.
    auto skipSubBlocks = [&] {
        while (pos < b.size()) {
            const std::size_t n = Byte(b, pos++);
            if (n == 0) return;
            pos += n;
        }
    };
    while (pos < b.size()) {
        const unsigned block = Byte(b, pos);
        if (block == 0x2C) {
            if (pos + 10 > b.size()) break;
            ++header.frames;
            const unsigned flags = Byte(b, pos + 9);
            pos += 10 + colourTable(flags) + 1; // descriptor, local colours, LZW code size
            skipSubBlocks();
        } else if (block == 0x21) {
            pos += 2;
            skipSubBlocks();
        } else {
            break; // the trailer, or bytes that are no block
        }
    }
    if (header.frames == 0) return std::nullopt;
    return header;
}

// Copies row by row because SDL may pad its rows, so pitch can exceed width x 4 while the
// picture's buffer is packed tightly. The caller still owns the surface passed in; only the
// converted copy is freed here.
PicturePtr ToPicture(SDL_Surface* surface) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return nullptr;
    auto picture = std::make_shared<Picture>();
    picture->width = rgba->w;
    picture->height = rgba->h;
    picture->rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(picture->rgba.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return picture;
}

// A GIF frame asked to show for no time, or 10 ms, shows for 100 ms, as browsers do.
float FrameSeconds(int delayMs) { return delayMs <= 10 ? 0.1f : delayMs / 1000.0f; }

class SdlPictureDecoder final : public PictureDecoder {
public:
    std::optional<PictureFrames> Decode(std::string_view bytes, const PictureLimits& limits,
                                        std::string& error) override {
        auto header = ReadPictureHeader(bytes);
        if (!header) {
            error = "not a PNG, JPEG or GIF picture";
            return std::nullopt;
        }
        const std::uint64_t pixelBytes = std::uint64_t{4} * static_cast<std::uint64_t>(header->width) *
                                         static_cast<std::uint64_t>(header->height) *
                                         static_cast<std::uint64_t>(header->frames);
        // The byte limit counts all frames together: 100 frames of 500 x 500 need 100,000,000
        // bytes.
        if (header->width > limits.maxSide || header->height > limits.maxSide ||
            header->frames > limits.maxFrames || pixelBytes > limits.maxPixelBytes) {
            error = "picture too large (" + std::to_string(header->width) + " x " +
                    std::to_string(header->height) + ", " + std::to_string(header->frames) +
                    " frames)";
            return std::nullopt;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        if (!rw) {
            error = SDL_GetError();
            return std::nullopt;
        }
        PictureFrames out;
        if (header->format == PictureHeader::Format::Gif) {
            // The 1 hands rw over to SDL_image, which closes it on success and on failure alike.
            IMG_Animation* animation = IMG_LoadAnimation_RW(rw, 1);
            if (!animation) {
                error = std::string("the GIF does not decode: ") + IMG_GetError();
                return std::nullopt;
            }
            for (int i = 0; i < animation->count; ++i) {
                PicturePtr frame = ToPicture(animation->frames[i]);
                // A frame that cannot be converted ends the list, and the frames before it are
                // kept.
                if (!frame) break;
                out.frames.push_back(std::move(frame));
                out.seconds.push_back(FrameSeconds(animation->delays ? animation->delays[i] : 0));
            }
            IMG_FreeAnimation(animation);
        } else {
            SDL_Surface* surface = IMG_LoadTyped_RW(
                rw, 1, header->format == PictureHeader::Format::Png ? "PNG" : "JPG");
            if (!surface) {
                error = std::string("the picture does not decode: ") + IMG_GetError();
                return std::nullopt;
            }
            if (PicturePtr picture = ToPicture(surface)) {
                out.frames.push_back(std::move(picture));
                out.seconds.push_back(0);
            }
            SDL_FreeSurface(surface);
        }
        if (out.frames.empty()) {
            error = std::string("the picture could not be converted: ") + SDL_GetError();
            return std::nullopt;
        }
        return out;
    }
};

} // namespace

std::optional<PictureHeader> ReadPictureHeader(std::string_view bytes) {
    if (auto png = PngHeader(bytes)) return png;
    if (auto jpeg = JpegHeader(bytes)) return jpeg;
    return GifHeader(bytes);
}

std::shared_ptr<PictureDecoder> MakeSdlPictureDecoder() {
    // The loaders start once here, not lazily on a decoding thread.
    static std::once_flag started;
    std::call_once(started, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
    return std::make_shared<SdlPictureDecoder>();
}

} // namespace drift::sdl
