// Assets as SDL reads them: through its file calls (as from the package on Android), and the
// sizes the headers give agree with what SDL_image decodes.
#include "support/ScratchAssets.h"

#include "engine/gfx/ImageSize.h"
#include "engine/sdl/SdlAssets.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>

using namespace drift;

namespace {

// Every shipped picture: the size from the header is the size SDL_image decodes it at.
TEST(ImageNativeSize, AgreesWithSdlImageOnEveryShippedPicture) {
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(DRIFT_SOURCE_ASSETS) / "art")) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        auto size = ImageNativeSize(bytes);
        ASSERT_TRUE(size) << entry.path();
        SDL_Surface* s = IMG_Load(entry.path().c_str());
        ASSERT_NE(s, nullptr) << entry.path();
        EXPECT_EQ(static_cast<int>(size->x), s->w) << entry.path();
        EXPECT_EQ(static_cast<int>(size->y), s->h) << entry.path();
        SDL_FreeSurface(s);
        ++checked;
    }
    EXPECT_GT(checked, 50);
}

TEST(Assets, TheSdlSourceReadsWhatTheFolderHolds) {
    test::ScratchAssets assets;
    assets.Write("sounds/x.bin", std::string("a\0b", 3));
    Assets::SetSource(std::make_shared<sdl::SdlAssetSource>(assets.root().string()));
    EXPECT_EQ(Assets::Read("sounds/x.bin"), std::string("a\0b", 3));
    EXPECT_FALSE(Assets::Read("sounds/none.bin"));
    EXPECT_TRUE(Assets::Exists("sounds/x.bin"));
    EXPECT_FALSE(Assets::Exists("sounds/none.bin"));
    Assets::SetSource(nullptr);
    EXPECT_EQ(Assets::Read("sounds/x.bin"), std::string("a\0b", 3)); // the folder again
}

} // namespace
