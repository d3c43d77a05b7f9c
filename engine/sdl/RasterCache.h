#pragma once
// Rasterised art kept in the data folder between runs, so a start reads pixels instead of
// rasterising its SVG again. One file per image and raster size, named by a hash of the asset
// name (never a path of its own): a header with the raster's size, pixel format, whether it is
// fully opaque, the hash of the SVG it was made from and the rasteriser's version, then the
// pixels and their checksum. Anything that does not match reads as a miss, and the art is
// rasterised again and stored over it.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace drift::sdl {

// 64-bit FNV-1a, for asset names and SVG sources.
std::uint64_t HashBytes(std::string_view bytes);

class RasterCache {
public:
    // An empty folder keeps nothing (every load misses, every store is dropped).
    explicit RasterCache(std::filesystem::path folder = {}) : folder_(std::move(folder)) {}

    struct Raster {
        SDL_Surface* surface = nullptr; // owned by the caller
        bool opaque = false;
    };
    // The raster of `name` at `bucket` made from the source with this hash, or no surface.
    Raster Load(const std::string& name, int bucket, std::uint64_t sourceHash) const;
    // Keeps a raster (written under a temporary name, then renamed into place: a reader never
    // sees half a file). A cache is not durable data: no sync, and a failure only logs.
    void Store(const std::string& name, int bucket, std::uint64_t sourceHash,
               SDL_Surface* surface, bool opaque) const;

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path FileFor(const std::string& name, int bucket) const;

private:
    std::filesystem::path folder_;
};

// Whether every pixel of a 32-bit surface is fully opaque.
bool IsOpaque(SDL_Surface* surface);

} // namespace drift::sdl
