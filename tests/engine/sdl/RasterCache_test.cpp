// Rasterised art kept on disk: what comes back is what was stored, and anything that does not
// match (another source, size or picture, a damaged or cut file) is a miss.
#include "support/ScratchAssets.h"

#include "engine/sdl/RasterCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>

using namespace drift;

namespace {

// Holds a 32 x 32 raster, the SVG it came from and that SVG's hash. Members are built in
// declaration order, so the folder must stand before the cache and the SVG before its hash.
class ArtCache : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
        // The loader leaves the stream open, so it is closed here, whether or not the picture
        // loaded.
        surface = IMG_LoadSizedSVG_RW(rw, 32, 32);
        SDL_RWclose(rw);
        ASSERT_NE(surface, nullptr);
    }
    void TearDown() override { SDL_FreeSurface(surface); }
    test::ScratchAssets folder;
    sdl::RasterCache cache{folder.root() / "cache"};
    std::string svg = test::SquareSvg("#336699");
    std::uint64_t hash = sdl::HashBytes(svg);
    SDL_Surface* surface = nullptr;
};

TEST_F(ArtCache, AStoredRasterComesBackWithItsPixels) {
    EXPECT_FALSE(cache.Load("art/a", 32, hash).surface);
    cache.Store("art/a", 32, hash, surface, sdl::IsOpaque(surface));
    auto back = cache.Load("art/a", 32, hash);
    ASSERT_TRUE(back.surface);
    EXPECT_TRUE(back.opaque);
    EXPECT_EQ(back.surface->w, 32);
    EXPECT_EQ(back.surface->format->format, surface->format->format);
    // Compares 32 rows of 128 bytes in one go, which relies on rows without padding and on the
    // equal formats checked just above.
    EXPECT_EQ(std::memcmp(back.surface->pixels, surface->pixels, 32 * 32 * 4), 0);
    // A loaded surface belongs to the caller.
    SDL_FreeSurface(back.surface);
    EXPECT_EQ(cache.FileFor("../../etc/x", 32).parent_path(), cache.folder())
        << "names never lead out of the folder";
}

TEST_F(ArtCache, AnythingThatDoesNotMatchIsAMiss) {
    cache.Store("art/a", 32, hash, surface, true);
    EXPECT_FALSE(cache.Load("art/a", 32, hash + 1).surface) << "the SVG changed";
    EXPECT_FALSE(cache.Load("art/a", 38, hash).surface) << "another size";
    EXPECT_FALSE(cache.Load("art/b", 32, hash).surface) << "another picture";
    const auto file = cache.FileFor("art/a", 32);
    {
        // Opening for reading as well as writing keeps the stored content; out alone would empty
        // the file, and this case would no longer be about one changed byte.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(200);
        f.put('\x5a');
    }
    EXPECT_FALSE(cache.Load("art/a", 32, hash).surface) << "a damaged pixel";
    std::filesystem::resize_file(file, 100);
    EXPECT_FALSE(cache.Load("art/a", 32, hash).surface) << "cut short";
}

} // namespace
