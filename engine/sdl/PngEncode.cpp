/*
 * Compresses RGB rows into a PNG held in memory: libpng hands its output to Append, which adds it
 * to the caller's string, so nothing touches a file.
 */
#include "engine/sdl/PngEncode.h"

#include <png.h>

#include <csetjmp>

namespace drift::sdl {

namespace {
void Append(png_structp png, png_bytep data, png_size_t size) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}
// Passing no flush function would make libpng fall back on its stdio one, which would treat the
// string pointer as a FILE.
void Flush(png_structp) {}
} // namespace

// libpng reports errors by a long jump back here; nothing with a destructor lives in this frame.
bool EncodeRgbPng(const unsigned char* rgb, int width, int height, int pitch, std::string* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // Any later libpng error lands here, including a zero width or height refused by png_set_IHDR;
    // `out` may then already hold part of a picture.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, out, Append, Flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 3);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rgb + static_cast<long>(y) * pitch));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace drift::sdl
