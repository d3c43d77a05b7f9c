#pragma once
// Draws the engine's draw lists with an SDL_Renderer: SVG (rasterised by SDL_image at the size
// they are drawn) and PNG sprites cached as textures, text with SDL_ttf and the DejaVu fonts,
// partial images (horizontal, vertical and radial fills) as textured geometry.
#include "engine/gfx/DrawList.h"

#include <SDL.h>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

namespace drift::sdl {

class SdlRenderer : public RenderBackend {
public:
    // Draws into the renderer; present=false leaves presenting to the caller (offscreen targets).
    SdlRenderer(SDL_Renderer* renderer, bool present);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void OutputSize(int& width, int& height) override;
    void Render(const DrawList& list) override;
    Vec2 TextureSize(const std::string& texture) override;

    // Reads the frame drawn last (before it was presented) and writes it as PNG.
    void CaptureNextFrame(std::string pngPath) { capturePath_ = std::move(pngPath); }
    bool captured() const { return captured_; }
    // Writes what the renderer holds now as PNG; false with a warning on failure.
    bool SavePng(const std::string& path);

    SDL_Renderer* renderer() const { return renderer_; }
    size_t cachedTextures() const { return textures_.size(); }

    // The font file used for text (regular or bold), found once.
    static std::string FontPath(bool bold);

private:
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    Texture* Sprite(const std::string& path, Vec2 drawnSize);
    Texture* TextTexture(const DrawItem& item);
    TTF_Font* Font(int pixelSize, bool bold);
    void DrawSprite(const DrawItem& item);
    void DrawRect(const DrawItem& item);
    void DrawText(const DrawItem& item);
    void DrawFilled(const DrawItem& item, Texture* tex);

    SDL_Renderer* renderer_;
    bool present_;
    std::unordered_map<std::string, Texture> textures_; // key: path and raster size
    std::unordered_map<std::string, Vec2> nativeSizes_;
    std::unordered_map<std::string, bool> missing_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    // Rendered strings, most recently used first, bounded.
    std::list<std::string> textOrder_;
    std::unordered_map<std::string, std::pair<Texture, std::list<std::string>::iterator>> texts_;
    std::string capturePath_;
    bool captured_ = false;
};

} // namespace drift::sdl
