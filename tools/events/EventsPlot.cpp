// The chart of drift-events: drawn with SDL's software renderer and SDL_ttf on a surface, written
// with SDL_image. Two panels share the level axis: the share of players who reached each level
// (the funnel), and the failure rate of each level.
#include "tools/events/EventsReport.h"

#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <memory>

namespace drift::events_tool {

namespace {

constexpr int kWidth = 1200, kHeight = 800;
// The first panel runs from y 110 to 380 and the second from 470 to 740. The gap has to hold the
// level numbers, 6 below the first panel, and the second title, 40 above its panel. The axis
// caption at 772 must stay clear of the second row of numbers.
constexpr int kLeft = 90, kRight = 30, kTop = 70, kPanel = 270, kGap = 90;

// Owns the three handles, so it is passed by reference; a copy would free them twice. Members
// still null are skipped, which lets PlotReport return early at any stage of the setup.
struct Painter {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    TTF_Font* font = nullptr;

    ~Painter() {
        if (font) TTF_CloseFont(font);
        // The software renderer draws into the surface, so it goes first.
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    void Fill(SDL_Color c, int x, int y, int w, int h) {
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        const SDL_Rect r{x, y, w, h};
        SDL_RenderFillRect(renderer, &r);
    }
    // Text with its left edge at x, or its centre when centred.
    void Text(const std::string& text, int x, int y, SDL_Color c, bool centred = false) {
        if (!font || text.empty()) return;
        // Fills are queued by the renderer, while the blit below writes to the surface directly.
        // Without the flush a bar or the background could land on top of the text.
        SDL_RenderFlush(renderer); // what was drawn so far reaches the surface first
        SDL_Surface* t = TTF_RenderUTF8_Blended(font, text.c_str(), c);
        if (!t) return;
        SDL_Rect at{centred ? x - t->w / 2 : x, y, t->w, t->h};
        SDL_BlitSurface(t, nullptr, surface, &at);
        SDL_FreeSurface(t);
    }
};

// One panel: a bar per level of `value` (0..1) under a title, with a 0-100 % scale.
template <class F>
void Panel(Painter& p, const Report& report, int top, const std::string& title, SDL_Color bar,
           F value) {
    const SDL_Color ink{40, 40, 48, 255}, grid{220, 222, 228, 255};
    p.Text(title, kLeft, top - 40, ink);
    const int width = kWidth - kLeft - kRight;
    for (int pct = 0; pct <= 100; pct += 25) {
        // Screen y grows downwards, so the line for 50 % in the first panel is at 110 + 270 - 135
        // = 245.
        const int y = top + kPanel - kPanel * pct / 100;
        p.Fill(grid, kLeft, y, width, 1);
        // The offsets approximate right alignment by label length: "100%" starts at x 24,
        // two-digit labels at 36 and "0%" at 48.
        p.Text(fmt::format("{}%", pct),
               kLeft - 12 -
                   (pct == 100 ? 54
                    : pct == 0 ? 30
                               : 42),
               y - 10, ink);
    }
    const int n = static_cast<int>(report.levels.size());
    // With no levels the title and scale remain, and the division below is avoided.
    if (n == 0) return;
    // Kept as a fraction so that rounding does not add up across the panel. 100 levels share 1080
    // pixels, 10.8 each, with bars 7 wide.
    const double slot = static_cast<double>(width) / n;
    // Rounds up: 30 levels are all labelled, 31 get every second label, and 100 get every fourth,
    // 25 in all.
    const int every = std::max(1, (n + 29) / 30); // at most about 30 labels
    for (int i = 0; i < n; ++i) {
        const LevelRow& row = report.levels[static_cast<std::size_t>(i)];
        // A level can have more losses and resets than starts; such a rate is drawn as a full bar,
        // not over the title.
        const double v = std::clamp(value(row), 0.0, 1.0);
        const int h = static_cast<int>(v * kPanel + 0.5);
        const int x = kLeft + static_cast<int>(i * slot + slot * 0.15);
        const int w = std::max(1, static_cast<int>(slot * 0.7));
        p.Fill(bar, x, top + kPanel - h, w, h);
        if (i % every == 0)
            p.Text(std::to_string(row.level), x + w / 2, top + kPanel + 6, ink, true);
    }
}

} // namespace

bool PlotReport(const Report& report, const std::filesystem::path& png, std::string& error) {
    // SDL_ttf is started only if nobody has done so, and it is left running, since other users in
    // the process may need it.
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        error = std::string("SDL_ttf could not start: ") + TTF_GetError();
        return false;
    }
    Painter p;
    p.surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    // A failed surface leaves the renderer null too, so the one check below covers both failures.
    p.renderer = p.surface ? SDL_CreateSoftwareRenderer(p.surface) : nullptr;
    if (!p.renderer) {
        error = std::string("no drawing surface: ") + SDL_GetError();
        return false;
    }
    const std::string fontPath = sdl::SdlRenderer::FontPath(false);
    p.font = fontPath.empty() ? nullptr : TTF_OpenFont(fontPath.c_str(), 18);
    if (!p.font) {
        error = "no DejaVu font for the labels";
        return false;
    }
    // A new surface is transparent black; this makes an opaque white page for the text to blend
    // with.
    p.Fill({255, 255, 255, 255}, 0, 0, kWidth, kHeight);
    const SDL_Color ink{40, 40, 48, 255};
    p.Text(fmt::format("Drift levels: {} player{}, {} events", report.players,
                       report.players == 1 ? "" : "s", report.events),
           kLeft, 16, ink);
    Panel(p, report, kTop + 40, "Players reaching the level", {70, 130, 200, 255},
          [&](const LevelRow& row) { return report.reachedShare(row); });
    Panel(p, report, kTop + 40 + kPanel + kGap, "Failure rate (losses and resets per start)",
          {214, 90, 70, 255}, [](const LevelRow& row) { return row.failureRate(); });
    p.Text("level", kWidth / 2, kHeight - 28, ink, true);
    // IMG_SavePNG reads the surface and knows nothing of the renderer's queue, so pending drawing
    // must be carried out first.
    SDL_RenderFlush(p.renderer);
    if (IMG_SavePNG(p.surface, png.c_str()) != 0) {
        error = std::string("the PNG could not be written: ") + IMG_GetError();
        return false;
    }
    return true;
}

} // namespace drift::events_tool
