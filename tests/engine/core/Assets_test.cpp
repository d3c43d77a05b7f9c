// The asset layer answers each name once.
#include "support/ScratchAssets.h"

using namespace drift;

namespace {

TEST(Assets, NamesAreResolvedOnceAndForgottenWithANewRoot) {
    test::ScratchAssets assets;
    assets.Write("art/a.svg", test::SquareSvg("#ff0000"));
    assets.Write("art/b.png", "not really a png");
    EXPECT_EQ(Assets::ResolveImage("art/a"), "art/a.svg");
    EXPECT_EQ(Assets::ResolveImage("art/a.svg"), "art/a.svg");
    EXPECT_EQ(Assets::ResolveImage("art/b"), "art/b.png");
    EXPECT_EQ(Assets::ResolveImage("art/none"), "");
    // The answer is remembered: the file going away (or appearing) is not looked at again.
    std::filesystem::remove(assets.root() / "art/a.svg");
    assets.Write("art/none.svg", test::SquareSvg("#00ff00"));
    EXPECT_EQ(Assets::ResolveImage("art/a"), "art/a.svg");
    EXPECT_EQ(Assets::ResolveImage("art/none"), "");
    Assets::SetRoot(assets.root());
    EXPECT_EQ(Assets::ResolveImage("art/a"), "");
    EXPECT_EQ(Assets::ResolveImage("art/none"), "art/none.svg");
}

} // namespace
