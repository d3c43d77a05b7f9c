// The curve as a picture: a bar per level (its score, coloured by what it uses), the shortest
// solution's length as a line over the bars, and the dead-end share in a strip below. Drawn with
// SDL2's software renderer into a surface, text with SDL_ttf, written as PNG.
#include "tools/levels/Curve.h"

#include "engine/core/Files.h"
#include "engine/sdl/PngEncode.h"
#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <ostream>

namespace drift::levels_tool {

namespace {

// Turns measured levels into one fixed-size image and saves it as PNG. PlotCurve opens SDL_ttf, a
// surface, a software renderer on that surface and two fonts, returning false with a reason on err
// as soon as one of these fails. It then scales the score panel to the highest score, gives
// mechanics their colours, and paints back to front: background, grid, bars with their marks,
// strip, legend. Painter carries the renderer and fonts through those steps without owning them.
// The finished surface is converted, encoded in memory and written last.
constexpr int kWidth = 1400, kHeight = 760;
constexpr int kLeft = 70, kRight = 30, kTop = 70;
constexpr int kBarsBottom = 500;                 // the score panel
constexpr int kDeadTop = 570, kDeadBottom = 650; // the dead-end panel

struct Rgb {
    Uint8 r, g, b;
};

// One colour per mechanic, in the order they appear in the catalogue. A level takes the colour of
// the newest mechanic it uses (a vent level with boxes is a vent level); plain boards are grey and
// showpieces of three mechanics or more gold.
constexpr Rgb kPlain{150, 156, 168}, kMixed{230, 176, 40};
// Twelve colours; with more mechanics than that the assignment wraps round, so the thirteenth
// shares the first one's colour.
constexpr Rgb kPalette[] = {{66, 133, 244}, {52, 168, 83},  {171, 71, 188}, {0, 172, 193},
                            {244, 81, 30},  {124, 179, 66}, {236, 64, 122}, {121, 85, 72},
                            {92, 107, 192}, {255, 112, 67}, {38, 166, 154}, {141, 110, 99}};

// Borrows the three pointers from the owners in PlotCurve, so it must not outlive them.
struct Painter {
    SDL_Renderer* renderer;
    TTF_Font* font;
    TTF_Font* bold;

    void Color(Rgb c, Uint8 a = 255) { SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, a); }
    void Fill(int x, int y, int w, int h, Rgb c) {
        Color(c);
        const SDL_Rect r{x, y, w, h};
        SDL_RenderFillRect(renderer, &r);
    }
    void Line(int x0, int y0, int x1, int y1, Rgb c) {
        Color(c);
        SDL_RenderDrawLine(renderer, x0, y0, x1, y1);
    }
    // align: 0 left, 1 centre, 2 right of x.
    void Text(const std::string& s, int x, int y, Rgb c, int align = 0, bool strong = false) {
        // The strong font is also the larger one: PlotCurve opens it at 20 points and the other at
        // 13.
        TTF_Font* f = strong ? bold : font;
        if (!f || s.empty()) return;
        SDL_Surface* surface = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{c.r, c.g, c.b, 255});
        if (!surface) return;
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface);
        // Alignment needs the rendered width, so it is worked out after the text is a surface. A
        // 30 pixel wide label at x = 100 starts at 100, 85 or 70 for left, centre and right.
        const SDL_Rect to{x - (align == 1   ? surface->w / 2
                               : align == 2 ? surface->w
                                            : 0),
                          y, surface->w, surface->h};
        if (t) SDL_RenderCopy(renderer, t, nullptr, &to);
        SDL_DestroyTexture(t);
        SDL_FreeSurface(surface);
    }
};

struct TtfSession {
    bool ok = TTF_WasInit() || TTF_Init() == 0;
    ~TtfSession() {
        if (ok) TTF_Quit();
    }
};

} // namespace

bool PlotCurve(const Curve& curve, const std::filesystem::path& png, std::ostream& err) {
    // Declared before the fonts so that it is destroyed after them: TTF_Quit has to run once the
    // fonts are closed.
    TtfSession ttf;
    if (!ttf.ok) {
        err << "cannot start SDL_ttf: " << TTF_GetError() << "\n";
        return false;
    }
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_XRGB8888),
        SDL_FreeSurface);
    if (!surface) {
        err << "cannot make the picture: " << SDL_GetError() << "\n";
        return false;
    }
    // Declared after the surface it draws into, so it is destroyed first.
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> renderer(
        SDL_CreateSoftwareRenderer(surface.get()), SDL_DestroyRenderer);
    if (!renderer) {
        err << "cannot draw into the picture: " << SDL_GetError() << "\n";
        return false;
    }
    const std::string regular = sdl::SdlRenderer::FontPath(false);
    const std::string heavy = sdl::SdlRenderer::FontPath(true);
    // An empty path gives a null font without trying to open it, and the check below reports both
    // cases alike. The deleter is not run on null.
    std::unique_ptr<TTF_Font, void (*)(TTF_Font*)> font(
        regular.empty() ? nullptr : TTF_OpenFont(regular.c_str(), 13), TTF_CloseFont);
    std::unique_ptr<TTF_Font, void (*)(TTF_Font*)> bold(
        heavy.empty() ? nullptr : TTF_OpenFont(heavy.c_str(), 20), TTF_CloseFont);
    if (!font || !bold) {
        err << "cannot open the DejaVu fonts (fonts-dejavu-core)\n";
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
    Painter paint{renderer.get(), font.get(), bold.get()};
    const Rgb ink{40, 44, 52}, grid{222, 226, 232}, soft{110, 116, 128}, red{211, 47, 47};
    paint.Fill(0, 0, kWidth, kHeight, {250, 250, 252});

    const auto& pts = curve.points;
    // At least 1, so an empty curve does not divide by zero in the slot width.
    const int n = std::max<int>(1, static_cast<int>(pts.size()));
    const double slot = static_cast<double>(kWidth - kLeft - kRight) / n;
    double top = 10;
    for (const CurvePoint& p : pts)
        top = std::max(top, p.score);
    // Rounded up to a multiple of 10 so the highest grid line is the panel's top edge: a best
    // score of 34.2 gives 40. The starting value of 10 keeps the division in yOf away from zero.
    top = std::ceil(top / 10) * 10;
    // Truncates after multiplying, so rounding does not add up along the row: 40 levels give a
    // slot of 32.5, and bars 0, 1 and 2 start from 70, 102 and 135.
    auto xOf = [&](size_t i) { return kLeft + static_cast<int>(i * slot); };
    // Pixel rows grow downwards, so higher values are subtracted from the base line. With top at
    // 40, a value of 20 is 215 pixels high and lands on row 285.
    auto yOf = [&](double v) {
        return kBarsBottom - static_cast<int>(v / top * (kBarsBottom - kTop));
    };

    paint.Text(fmt::format("Difficulty of the {} levels", pts.size()), kLeft, 20, ink, 0, true);
    paint.Text("bar: score = moves x (1 + dead-end share) + log2(positions searched), +3 when "
               "timed;  line: moves of the shortest solution;  red mark: hard",
               kLeft + 340, 27, soft);

    // Axes and grid lines of the score panel.
    for (double v = 0; v <= top + 1e-9; v += 10) {
        paint.Line(kLeft, yOf(v), kWidth - kRight, yOf(v), grid);
        paint.Text(fmt::format("{:.0f}", v), kLeft - 8, yOf(v) - 8, soft, 2);
    }
    paint.Text("score", 12, kTop - 30, soft);

    // Colours by mechanic in order of first appearance.
    std::map<std::string, Rgb> colours;
    // The map sorts by name, so this list keeps the order of first appearance that colourOf and
    // the legend need.
    std::vector<std::string> order;
    for (const CurvePoint& p : pts)
        for (const std::string& m : p.mechanics)
            if (!colours.contains(m)) {
                // The right side of an assignment is evaluated first, so the size is read before
                // the new entry goes in: the first mechanic gets palette entry 0.
                colours[m] = kPalette[colours.size() % std::size(kPalette)];
                order.push_back(m);
            }
    auto colourOf = [&](const CurvePoint& p) {
        if (p.mechanics.empty()) return kPlain;
        if (p.mechanics.size() >= 3) return kMixed;
        // The newest mechanic is the one with the highest place in the order list. If box is at 0
        // and vent at 3, a level with both takes the vent's colour.
        size_t newest = 0;
        for (const std::string& m : p.mechanics)
            newest = std::max<size_t>(
                newest,
                static_cast<size_t>(std::find(order.begin(), order.end(), m) - order.begin()));
        return colours[order[newest]];
    };

    // Leaves a gap between neighbours, yet keeps bars visible when levels are many: 50 levels give
    // a slot of 26 and bars 23 wide, while 400 levels give the minimum of 2.
    const int barWidth = std::max(2, static_cast<int>(slot) - 3);
    // -1 means that no solved level has been drawn yet; real positions start at kLeft.
    int lastX = -1, lastY = -1;
    for (size_t i = 0; i < pts.size(); ++i) {
        const CurvePoint& p = pts[i];
        const int x = xOf(i) + 1;
        if (p.score > 0) {
            paint.Fill(x, yOf(p.score), barWidth, kBarsBottom - yOf(p.score), colourOf(p));
            if (p.timed) // timed levels get a dark cap
                paint.Fill(x, yOf(p.score), barWidth, 3, ink);
        }
        // Six rows, growing from 1 to 11 pixels wide, make a triangle pointing up that ends 5
        // pixels above the bar's top.
        if (p.hard) {
            for (int k = 0; k < 6; ++k)
                paint.Line(x + barWidth / 2 - k, yOf(p.score) - 10 + k, x + barWidth / 2 + k,
                           yOf(p.score) - 10 + k, red);
        }
        if (p.difficulty.solved) {
            // Moves are plotted on the score's axis; they have no scale of their own.
            const int cx = x + barWidth / 2, cy = yOf(static_cast<double>(p.difficulty.moves));
            // An unsolved level adds no point, so the line runs straight from the solved level
            // before it to the next solved one.
            if (lastX >= 0) paint.Line(lastX, lastY, cx, cy, ink);
            paint.Fill(cx - 2, cy - 2, 4, 4, ink);
            lastX = cx;
            lastY = cy;
            const double share = p.difficulty.deadShare();
            // The strip is 80 pixels high, so a share of 0.25 fills 20 pixels up from its bottom.
            const int h = static_cast<int>(share * (kDeadBottom - kDeadTop));
            paint.Fill(x, kDeadBottom - h, barWidth, h, colourOf(p));
        }
        if (p.key) paint.Fill(x + barWidth / 2 - 3, kBarsBottom + 6, 6, 6, {250, 190, 0});
        if (p.number == 1 || p.number % 10 == 0)
            paint.Text(std::to_string(p.number), x + barWidth / 2, kBarsBottom + 16, soft, 1);
    }
    paint.Line(kLeft, kBarsBottom, kWidth - kRight, kBarsBottom, ink);

    // The dead-end strip.
    paint.Line(kLeft, kDeadBottom, kWidth - kRight, kDeadBottom, ink);
    paint.Line(kLeft, kDeadTop, kWidth - kRight, kDeadTop, grid);
    paint.Text("100%", kLeft - 8, kDeadTop - 8, soft, 2);
    paint.Text("0%", kLeft - 8, kDeadBottom - 8, soft, 2);
    paint.Text("dead-end share (positions from which the level can no longer be won)", kLeft,
               kDeadTop - 22, soft);
    paint.Text("level", kWidth - kRight, kBarsBottom + 32, soft, 2);

    // Legend.
    int lx = kLeft, ly = kDeadBottom + 30;
    auto legend = [&](const std::string& label, Rgb c) {
        // Starts a new row when a 200 pixel column would cross the right margin, which puts six
        // entries in a row.
        if (lx + 200 > kWidth - kRight) {
            lx = kLeft;
            ly += 24;
        }
        paint.Fill(lx, ly + 2, 14, 14, c);
        paint.Text(label, lx + 20, ly, ink);
        lx += 200;
    };
    legend("walls and targets", kPlain);
    for (const std::string& m : order)
        legend(m, colours[m]);
    legend("three mechanics or more", kMixed);
    legend("key on the board", {250, 190, 0});

    // Drawn in 32 bits (the software renderer blends only those), written as RGB.
    SDL_RenderPresent(renderer.get());
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> rgb(
        SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGB24, 0), SDL_FreeSurface);
    std::string bytes;
    // The pitch goes along with the width because SDL may pad the rows of a surface. Encoding into
    // memory first means a failure here does not touch the output file.
    if (!rgb || !sdl::EncodeRgbPng(static_cast<const unsigned char*>(rgb->pixels), rgb->w, rgb->h,
                                   rgb->pitch, &bytes)) {
        err << "cannot encode the picture as PNG\n";
        return false;
    }
    if (!Files::WriteAtomic(png, bytes)) {
        err << png.generic_string() << ": cannot write the picture\n";
        return false;
    }
    return true;
}

} // namespace drift::levels_tool
