#pragma once
// Draws the engine's draw lists with an SDL_Renderer: SVG and PNG sprites as textures, text with
// SDL_ttf and the DejaVu fonts, partial images (horizontal, vertical and radial fills) and
// scrolled pictures as textured geometry.
//
// Art costs once. An image's asset name is resolved to its file once, through the asset layer,
// and its native size is read from the file's header, never by decoding it. SVG is rasterised at
// the size it is drawn (rounded up to a size step, so a pulsing button does not rasterise every
// frame), each raster kept as a texture and, with a cache folder, on disk for the next start.
// Whatever a fully opaque image covering the whole view hides is not drawn, nor rasterised.
// Live pictures (a downloaded creative, a video's frames) are streaming textures, uploaded
// again only when their revision changed.
#include "engine/gfx/DrawList.h"
#include "engine/sdl/RasterCache.h"

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace drift::sdl {

class SdlRenderer : public RenderBackend {
public:
    // Draws into the renderer; present=false leaves presenting to the caller (offscreen targets),
    // and then each frame's drawing is flushed so SDL's command queue never grows.
    SdlRenderer(SDL_Renderer* renderer, bool present, RasterCache cache = RasterCache());
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void OutputSize(int& width, int& height) override;
    void Render(const DrawList& list) override;
    Vec2 TextureSize(const std::string& texture) override;
    // A capture waiting, or what was presented is gone (the window was exposed or reset).
    bool NeedsRedraw() const override { return invalid_ || !capturePath_.empty(); }
    void Invalidate() { invalid_ = true; }

    // Reads the frame drawn last (before it was presented) and writes it as PNG.
    void CaptureNextFrame(std::string pngPath) { capturePath_ = std::move(pngPath); }
    bool captured() const { return captured_; }
    bool capturing() const { return !capturePath_.empty(); }
    // Writes what the renderer holds now as PNG; false with a warning on failure.
    bool SavePng(const std::string& path);

    SDL_Renderer* renderer() const { return renderer_; }
    // Textures made from art so far (every raster size counts), and how many were rasterised
    // from SVG rather than read from the cache.
    size_t cachedTextures() const;
    size_t rasterised() const { return rasterised_; }
    // Items the last frame drew: those under an opaque full-view cover are left out.
    size_t drawnItems() const { return drawnItems_; }

    // What a sprite, a text or a plain upright rectangle comes down to: a texture (none for a
    // plain rectangle) copied to a rectangle of the target, turned, tinted. Textures are made on
    // the first ask. Partial fills and turned plain rectangles are drawn as geometry instead.
    struct Quad {
        SDL_Texture* texture = nullptr;
        SDL_FRect dst{};
        double angle = 0;
        SDL_Color color{255, 255, 255, 255};
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        bool blend = true;
    };
    std::optional<Quad> QuadOf(const DrawItem& item);

    // The font file used for text (regular or bold), found once.
    static std::string FontPath(bool bold);
    // The size SVG art is rasterised at for an image drawn `pixels` wide (its longer side):
    // steps of a quarter octave from 16 to 2048, so a raster is about a fifth larger at most.
    static int SizeStep(float pixels);

private:
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        bool opaque = false;
    };
    // One image asset, resolved once.
    struct Art {
        std::string file; // empty: missing, warned once
        bool svg = false;
        std::string source; // the SVG text, kept to rasterise other sizes
        std::uint64_t sourceHash = 0;
        Vec2 native;
        bool failed = false; // could not be decoded, warned once
        std::deque<std::pair<int, Texture>> sizes; // raster size -> texture (one for PNG)
    };
    Art& ArtFor(const std::string& name);
    Texture* Sprite(const std::string& name, Vec2 drawnSize);
    Texture* MakeTexture(const std::string& name, Art& art, int step);
    bool CoversView(const DrawItem& item, const SDL_Rect& view);
    // Target pixels an item may touch.
    SDL_Rect Bounds(const DrawItem& item);
    // False when the list cannot be drawn over the one shown (nothing kept, sizes or item count
    // changed); otherwise `dirty` holds every pixel that differs (empty when none does).
    // What changed since the frame shown, as a few rectangles that do not overlap; false when
    // the whole frame must be drawn.
    bool Changed(const DrawList& list, std::vector<SDL_Rect>& dirty);
    void DrawItems(const DrawList& list, size_t first, const SDL_Rect* clip);
    // A live picture's texture (Pictures.h), uploaded again when its revision changed.
    Texture* LiveTexture(const std::string& name);
    void ForgetGoneLivePictures();
    Texture* TextTexture(const DrawItem& item);
    TTF_Font* Font(int pixelSize, bool bold);
    void DrawQuad(const Quad& quad);
    void DrawSprite(const DrawItem& item);
    void DrawRect(const DrawItem& item);
    void DrawText(const DrawItem& item);
    void DrawFilled(const DrawItem& item, Texture* tex);
    void DrawScrolled(const DrawItem& item, Texture* tex);

    SDL_Renderer* renderer_;
    bool present_;
    RasterCache cache_;
    std::unordered_map<std::string, Art> art_;
    struct Live {
        std::uint64_t revision = 0;
        Texture texture;
    };
    std::unordered_map<std::string, Live> live_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    // Rendered strings, most recently used first, bounded.
    std::list<std::string> textOrder_;
    std::unordered_map<std::string, std::pair<Texture, std::list<std::string>::iterator>> texts_;
    std::string capturePath_;
    bool captured_ = false;
    bool invalid_ = true;
    // The frame a window shows, kept between frames, and the list it was drawn from.
    SDL_Texture* canvas_ = nullptr;
    DrawList shown_;
    size_t rasterised_ = 0;
    size_t drawnItems_ = 0;
};

} // namespace drift::sdl
