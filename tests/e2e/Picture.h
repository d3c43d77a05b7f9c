#pragma once
// A picture the game drew (a PNG it wrote), read back for pixel probes at points of the
// 1080 x 1920 reference canvas or of the viewport, and the one-frame offscreen shot that makes it.
#include "engine/core/Engine.h"
#include "engine/gfx/Layout.h"
#include "engine/sdl/DesktopRunner.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>

namespace drift::test::e2e {

struct Pixel {
    int r = 0, g = 0, b = 0;
};

inline int Brightness(Pixel p) {
    return p.r + p.g + p.b;
}

class Picture {
public:
    explicit Picture(const std::filesystem::path& path) {
        if (SDL_Surface* png = IMG_Load(path.c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(png);
        }
    }
    ~Picture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    bool ok() const { return surface_ != nullptr; }
    // A point of the 1080 x 1920 reference canvas (y up).
    Pixel At(drift::Vec2 canvas) const {
        auto view = drift::ViewMapping::For(surface_->w, surface_->h);
        drift::Vec2 screen = view.CanvasToScreen(canvas);
        return Raw(static_cast<int>(screen.x), surface_->h - 1 - static_cast<int>(screen.y));
    }
    // A point of the whole picture, 0..1 each way (y up), as a camera's viewport point.
    Pixel AtViewport(drift::Vec2 viewport) const {
        return Raw(static_cast<int>(viewport.x * surface_->w),
                   surface_->h - 1 - static_cast<int>(viewport.y * surface_->h));
    }

private:
    Pixel Raw(int x, int y) const {
        auto* row = static_cast<const Uint32*>(surface_->pixels) + y * (surface_->pitch / 4);
        Uint32 v = row[x];
        return {static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff),
                static_cast<int>(v & 0xff)};
    }
    SDL_Surface* surface_ = nullptr;
};

// Draws one frame of the running game offscreen through the desktop renderer into `path`.
inline bool ShootOffscreen(drift::Engine& engine, const std::filesystem::path& path) {
    drift::sdl::DesktopOptions options;
    options.headless = true;
    options.frames = 1;
    options.screenshot = path.string();
    return drift::sdl::RunDesktop(engine, options) == 0;
}

} // namespace drift::test::e2e
