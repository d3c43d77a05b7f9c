// Image sizes read from the files' headers: an SVG's root element, a PNG's IHDR.
#include "engine/gfx/ImageSize.h"

#include <gtest/gtest.h>

#include <string>

using namespace drift;

namespace {

// Feeds short image headers to ImageNativeSize and compares the result with a table. Each row
// holds the raw bytes and the size expected from them, and one loop runs them all. A width of 0
// marks a row that must yield no size.
struct SizeCase {
    const char* label;
    std::string bytes;
    float w, h; // 0: not known from the header
};

TEST(ImageNativeSize, ReadsTheRootElementOrThePngHeader) {
    // The length is given because the bytes contain zeros, which would end a plain C string. 8 of
    // signature, 4 of chunk length, 4 of type and 4 each of width and height make 24; 0x012c is
    // 300.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\x2c\0\0\0\x20", 24);
    // Unit rows work out as 72pt = 72 / 72 * 96 = 96 and 10mm = 10 / 25.4 * 96 = 37.8, rounded up
    // to 38.
    const SizeCase cases[] = {
        {"width and height", R"(<svg xmlns="x" width="320" height="120">)", 320, 120},
        {"viewBox alone", R"(<svg viewBox="0 0 128 130" xmlns="x">)", 128, 130},
        {"attributes win over the viewBox", R"(<svg viewBox="0 0 10 10" width="64" height="32">)",
         64, 32},
        {"percentages fall back to the viewBox", R"(<svg width="100%" height="100%" viewBox="0,0,50,40">)",
         50, 40},
        {"units at 96 per inch", R"(<svg width="1in" height="72pt">)", 96, 96},
        {"parts of a pixel round up", R"(<svg width="64.6" height="10mm">)", 65, 38},
        {"after a declaration and a comment",
         "<?xml version=\"1.0\"?>\n<!-- a <svg width=\"1\"> in a comment -->\n"
         "<svg width='20' height='10'>",
         20, 10},
        {"png header", png, 300, 32},
        {"em depends on the font: decode", R"(<svg width="2em" height="2em" viewBox="0 0 8 8">)", 0,
         0},
        {"no size at all: decode", R"(<svg xmlns="x"><rect width="5" height="5"/></svg>)", 0, 0},
        {"not an image", "hello", 0, 0},
        {"a tag that only starts like svg", R"(<svgx width="3" height="3">)", 0, 0},
        {"cut short", R"(<svg width="3" height=")", 0, 0},
    };
    for (const auto& c : cases) {
        auto size = ImageNativeSize(c.bytes);
        if (c.w == 0) {
            EXPECT_FALSE(size) << c.label;
            continue;
        }
        // Stops here on an empty result, since the lines below dereference it.
        ASSERT_TRUE(size) << c.label;
        EXPECT_FLOAT_EQ(size->x, c.w) << c.label;
        EXPECT_FLOAT_EQ(size->y, c.h) << c.label;
    }
}

} // namespace
