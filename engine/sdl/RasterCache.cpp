/*
 * Saves rasterised surfaces to disk and reads them back, checking each file before its pixels are
 * used. Store packs the rows tightly, fills in a header and puts the file in place; Load
 * recomputes the same hashes and versions and returns an empty Raster at the first mismatch. Both
 * find the file through FileFor, so name and bucket must be the same on both sides. The object's
 * only state is the folder.
 */
#include "engine/sdl/RasterCache.h"

#include "engine/core/Log.h"

#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <utility>
#include <unistd.h>
#include <vector>

namespace drift::sdl {

namespace {

constexpr char kMagic[8] = {'D', 'R', 'P', 'X', 'L', '0', '0', '1'};
// Larger rasters than the renderer ever makes are not read (a damaged header cannot make us
// allocate gigabytes).
constexpr std::uint32_t kMaxSide = 4096;

// Written and read as raw memory in the machine's own byte order. The fields add up to 48 bytes
// without padding; a changed layout needs a new kMagic, or old files would be read with fields in
// the wrong places.
struct Header {
    char magic[8];
    std::uint32_t width, height, format, opaque;
    std::uint64_t sourceHash;
    std::uint32_t rasteriser, bucket;
    std::uint64_t pixelHash;
};

std::uint32_t RasteriserVersion() {
    const SDL_version* v = IMG_Linked_Version();
    return (static_cast<std::uint32_t>(v->major) << 16) | (v->minor << 8) | v->patch;
}

// A quick 64-bit hash of the pixels, eight bytes at a time: a checksum, not a secret.
std::uint64_t HashPixels(const unsigned char* p, size_t n) {
    std::uint64_t h = 0x9e3779b97f4a7c15ull ^ n;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x100000001b3ull;
        // Multiplication carries differences only upwards, so the high bits are folded back into
        // the low ones.
        h ^= h >> 29;
    }
    // The tail that fills no whole word: a 3 x 3 raster has 36 bytes, four words and then 4 single
    // bytes.
    for (; i < n; ++i)
        h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

} // namespace

std::uint64_t HashBytes(std::string_view bytes) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes)
        h = (h ^ c) * 0x100000001b3ull;
    return h;
}

// No alpha mask means opaque; null, or alpha in pixels that are not 4 bytes wide, gives false
// because the loop can only walk Uint32 pixels.
bool IsOpaque(SDL_Surface* s) {
    if (!s || s->format->BytesPerPixel != 4 || !s->format->Amask) return s && !s->format->Amask;
    const Uint32 amask = s->format->Amask;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                    static_cast<size_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & amask) != amask) return false;
    }
    return true;
}

std::filesystem::path RasterCache::FileFor(const std::string& name, int bucket) const {
    char file[48];
    // The longest name takes 16 hex digits, a dash, 11 characters of int, the suffix and the
    // terminator: 32 of the 48 bytes.
    std::snprintf(file, sizeof file, "%016llx-%d.px",
                  static_cast<unsigned long long>(HashBytes(name)), bucket);
    return folder_ / file;
}

RasterCache::Raster RasterCache::Load(const std::string& name, int bucket,
                                      std::uint64_t sourceHash) const {
    if (folder_.empty()) return {};
    std::ifstream in(FileFor(name, bucket), std::ios::binary);
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return {};
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.sourceHash != sourceHash ||
        h.rasteriser != RasteriserVersion() || h.bucket != static_cast<std::uint32_t>(bucket) ||
        h.width == 0 || h.height == 0 || h.width > kMaxSide || h.height > kMaxSide)
        return {};
    // The side limit above keeps this to 4096 x 4096 x 4 bytes, 64 MiB. An unknown format in the
    // header yields no surface, which is a miss too.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(h.width),
                                                    static_cast<int>(h.height), 32, h.format);
    if (!s) return {};
    const size_t row = static_cast<size_t>(h.width) * 4, size = row * h.height;
    // 32-bit rows have no padding, so the pixels are read straight into the surface.
    auto* pixels = static_cast<unsigned char*>(s->pixels);
    // The order matters: a pitch equal to the row proves the buffer holds `size` bytes before the
    // read fills it, and the hash is taken only after a complete read.
    bool ok = static_cast<size_t>(s->pitch) == row &&
              in.read(reinterpret_cast<char*>(pixels), static_cast<std::streamsize>(size)) &&
              HashPixels(pixels, size) == h.pixelHash;
    if (!ok) {
        SDL_FreeSurface(s);
        return {};
    }
    return {s, h.opaque != 0};
}

void RasterCache::Store(const std::string& name, int bucket, std::uint64_t sourceHash,
                        SDL_Surface* s, bool opaque) const {
    if (folder_.empty() || !s || s->format->BytesPerPixel != 4) return;
    const size_t row = static_cast<size_t>(s->w) * 4;
    std::vector<unsigned char> pixels(row * s->h);
    // A surface may pad its rows, so each is copied without its padding; the hash and Load both
    // expect exactly width x 4 bytes per row.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(pixels.data() + y * row,
                    static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch, row);
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.width = static_cast<std::uint32_t>(s->w);
    h.height = static_cast<std::uint32_t>(s->h);
    h.format = s->format->format;
    h.opaque = opaque ? 1 : 0;
    h.sourceHash = sourceHash;
    h.rasteriser = RasteriserVersion();
    h.bucket = static_cast<std::uint32_t>(bucket);
    h.pixelHash = HashPixels(pixels.data(), pixels.size());

    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const auto target = FileFor(name, bucket);
    auto temp = target;
    // The process id keeps two running programs from writing into the same temporary file.
    temp += ".tmp-" + std::to_string(::getpid());
    bool ok;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(pixels.data()),
                  static_cast<std::streamsize>(pixels.size()));
        // Flushing here brings a full disk or an unopened file to light before the rename, and the
        // closing brace shuts the stream first.
        ok = static_cast<bool>(out.flush());
    }
    if (ok) std::filesystem::rename(temp, target, ec);
    if (!ok || ec) {
        std::filesystem::remove(temp, ec);
        static bool warned = false;
        // Only the first failure in a process is logged; later ones still remove their temporary
        // file.
        if (std::exchange(warned, true)) return;
        Log::Warn("Art cache {} could not be written; the art is rasterised again next time",
                  target.filename().string());
    }
}

} // namespace drift::sdl
