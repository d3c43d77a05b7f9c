/*
 * Draws a DrawList with SDL's 2D renderer, caching the textures it needs for sprites, live
 * pictures and texts. For each frame Render finds the topmost opaque item that fills the view,
 * compares the list with the one shown before, and redraws either the changed rectangles or
 * everything from that item up. Items that are one upright or turned copy go through QuadOf and
 * DrawQuad; partly filled, scrolled and turned plain shapes are built as triangles. In a window
 * the frame is kept in a canvas texture, and shown_ must describe what that canvas holds, or
 * partial redraws would leave stale pixels. Positions are in pixels with y pointing down.
 */
#include "engine/sdl/SdlRenderer.h"

#include "engine/core/Assets.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/gfx/ImageSize.h"
#include "engine/gfx/Pictures.h"
#include "engine/sdl/PngEncode.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <vector>

namespace drift::sdl {

namespace {

// Cap on cached text textures; TextTexture drops the least recently used ones to stay within it.
constexpr size_t kMaxTexts = 512;

// Rounds to the nearest step rather than cutting off: 0.5 gives 127.5 and becomes 128.
SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// The extension is lower-cased first, so "A.SVG" counts as well.
bool IsSvg(const std::string& path) {
    auto ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    return ext == ".svg";
}

// An image from its bytes: SVG at the given size (its own size when 0), PNG as it is. Art is
// decoded from memory, so the asset layer (a folder, or the package on Android) is the only
// place its files are read from.
SDL_Surface* Decode(const std::string& bytes, bool svg, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    // Only an SVG with a width above 0 is rasterised to a given size. A null type lets SDL_image
    // recognise the format from the bytes. Neither call closes rw, hence the close below.
    SDL_Surface* s = svg && width > 0 ? IMG_LoadSizedSVG_RW(rw, width, height)
                                      : IMG_LoadTyped_RW(rw, 0, svg ? "SVG" : nullptr);
    SDL_RWclose(rw);
    return s;
}

// A point of the rectangle in its own 0..1 space (u right, v down) put on screen.
struct Corners {
    Vec2 center, size;
    float cosA, sinA;
    // The sine and cosine are worked out once, so At can be called for many vertices cheaply.
    Corners(const DrawItem& it)
        : center(it.center), size(it.size), cosA(std::cos(it.angle * kDeg2Rad)),
          sinA(std::sin(it.angle * kDeg2Rad)) {}
    // (0.5, 0.5) is the centre, about which the offset is turned. With y down a positive angle
    // turns clockwise, the same way SDL_RenderCopyExF does, so geometry and copies agree.
    SDL_FPoint At(float u, float v) const {
        float x = (u - 0.5f) * size.x, y = (v - 0.5f) * size.y;
        return {center.x + x * cosA - y * sinA, center.y + x * sinA + y * cosA};
    }
};

} // namespace

// Without SDL_ttf the renderer still works, only without text. The blend mode set here also
// applies to geometry drawn with no texture, which DrawRect and DrawFilled rely on.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool present, RasterCache cache)
    : renderer_(renderer), present_(present), cache_(std::move(cache)) {
    if (!TTF_WasInit() && TTF_Init() != 0) Log::Warn("Text is off: {}", TTF_GetError());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// The SDL renderer must still exist at this point, because destroying it would already have freed
// its textures. The renderer itself is not destroyed here.
SdlRenderer::~SdlRenderer() {
    if (canvas_) SDL_DestroyTexture(canvas_);
    for (auto& [name, art] : art_)
        for (auto& [step, t] : art.sizes)
            SDL_DestroyTexture(t.texture);
    for (auto& [k, t] : texts_)
        SDL_DestroyTexture(t.first.texture);
    for (auto& [name, live] : live_)
        SDL_DestroyTexture(live.texture.texture);
    for (auto& [k, f] : fonts_)
        TTF_CloseFont(f);
}

// Falls back to 540 x 960 when SDL fails or reports an empty output, so callers get a positive
// size in either case.
void SdlRenderer::OutputSize(int& width, int& height) {
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) {
        width = 540;
        height = 960;
    }
}

// The first folder that holds the file wins: DRIFT_FONT_DIR when set, then the assets' fonts, then
// the system folders. The result is empty when none has it.
std::string SdlRenderer::FontPath(bool bold) {
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::vector<std::filesystem::path> dirs{Assets::Path("fonts")};
    if (const char* env = std::getenv("DRIFT_FONT_DIR")) dirs.insert(dirs.begin(), env);
    for (const char* sys : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF",
                            "/usr/share/fonts/dejavu", "/usr/local/share/fonts"})
        dirs.emplace_back(sys);
    std::error_code ec;
    for (auto& d : dirs)
        if (std::filesystem::exists(d / file, ec)) return (d / file).string();
    return {};
}

TTF_Font* SdlRenderer::Font(int px, bool bold) {
    auto key = std::make_pair(px, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = nullptr;
    std::string path = FontPath(bold);
    if (!path.empty()) f = TTF_OpenFont(path.c_str(), px);
    // The warning is given only while no font has been looked up yet. The null is stored like a
    // real font, so a missing one is not searched for on disk again for each text.
    if (!f && fonts_.empty())
        Log::Warn("No font for text ({})", path.empty() ? "DejaVu not found" : TTF_GetError());
    fonts_[key] = f;
    return f;
}

// Rounds a wanted size up to one of 29 steps, four to each doubling: 16, 20, 23, 27, 32 and so on
// to 2048. A sprite that grows smoothly then needs a new raster only now and then. For instance,
// 100 pixels give 108; anything above 2048 gives 2048.
int SdlRenderer::SizeStep(float pixels) {
    static const std::array<int, 29> steps = [] {
        std::array<int, 29> a{};
        // Taking 1e-3 off before rounding up keeps an exact step such as 32 from becoming 33
        // through a tiny floating-point error.
        for (size_t k = 0; k < a.size(); ++k)
            a[k] = static_cast<int>(std::ceil(16 * std::exp2(k / 4.0) - 1e-3));
        return a;
    }();
    const float want = std::ceil(std::max(pixels, 1.0f));
    for (int s : steps)
        if (s >= want) return s;
    return steps.back();
}

// Counts sprite rasters only; live pictures and texts are left out.
size_t SdlRenderer::cachedTextures() const {
    size_t n = 0;
    for (const auto& [name, art] : art_)
        n += art.sizes.size();
    return n;
}

// Looks the image up once and stores the entry even when the file is missing or unreadable, so the
// warning is logged once and later calls find the failure recorded: an empty file name, or the
// failed flag.
SdlRenderer::Art& SdlRenderer::ArtFor(const std::string& name) {
    if (auto it = art_.find(name); it != art_.end()) return it->second;
    Art art;
    art.file = Assets::ResolveImage(name);
    if (art.file.empty()) {
        Log::Warn("Sprite '{}' not found under the assets", name);
    } else if (auto bytes = Assets::Read(art.file)) {
        art.svg = IsSvg(art.file);
        if (auto size = ImageNativeSize(*bytes)) art.native = *size;
        art.sourceHash = HashBytes(*bytes);
        // Moved last, because the size and the hash above are read from the same bytes. An SVG
        // keeps its source so that further sizes can be rasterised from it.
        art.source = std::move(*bytes);
    } else {
        Log::Warn("Sprite '{}' could not be read from {}", name, art.file);
        art.failed = true;
    }
    return art_.emplace(name, std::move(art)).first->second;
}

// Returns zero for a picture whose size is not known. For art, a native size of -1 records that
// decoding did not reveal it either, which stops another try; callers see that as zero too.
Vec2 SdlRenderer::TextureSize(const std::string& texture) {
    if (Pictures::IsLive(texture)) {
        const Pictures::LiveState* state = Pictures::FindLive(texture);
        if (!state || !state->picture) return {};
        return {static_cast<float>(state->picture->width),
                static_cast<float>(state->picture->height)};
    }
    Art& art = ArtFor(texture);
    if ((art.native.x <= 0 || art.native.y <= 0) && !art.file.empty() && !art.failed) {
        // The header did not say: decode once at the native size to learn it.
        if (SDL_Surface* s = Decode(art.source, art.svg, 0, 0)) {
            art.native = {static_cast<float>(s->w), static_cast<float>(s->h)};
            SDL_FreeSurface(s);
        }
        if (art.native.x <= 0) art.native = {-1, -1}; // asked once only
    }
    return art.native.x > 0 ? art.native : Vec2{};
}

// Returns the texture of a picture that can change while running, uploading its pixels only when
// the revision differs from the one last uploaded. A new size needs a new texture; otherwise the
// existing one is refilled.
SdlRenderer::Texture* SdlRenderer::LiveTexture(const std::string& name) {
    const Pictures::LiveState* state = Pictures::FindLive(name);
    if (!state || !state->picture) return nullptr;
    const Picture& p = *state->picture;
    // SDL_UpdateTexture reads width x height x 4 bytes without knowing the buffer's length, so a
    // buffer that is too short must be turned away here.
    if (p.width <= 0 || p.height <= 0 ||
        p.rgba.size() < static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4)
        return nullptr;
    Live& live = live_[name];
    if (live.texture.texture && live.revision == state->revision) return &live.texture;
    if (!live.texture.texture || live.texture.width != p.width || live.texture.height != p.height) {
        if (live.texture.texture) SDL_DestroyTexture(live.texture.texture);
        // The last value marks it as not opaque, so a live picture is drawn blended and CoversView
        // does not let it hide the items below it.
        live.texture = {SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                          SDL_TEXTUREACCESS_STREAMING, p.width, p.height),
                        p.width, p.height, false};
        if (!live.texture.texture) {
            Log::Warn("Picture {} ({} x {}) could not be made a texture: {}", name, p.width,
                      p.height, SDL_GetError());
            // Removing the entry leaves no null texture behind in the map. It also ends the life
            // of the reference live, so the function has to return straight after.
            live_.erase(name);
            return nullptr;
        }
        SDL_SetTextureBlendMode(live.texture.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(live.texture.texture, SDL_ScaleModeLinear);
    }
    SDL_UpdateTexture(live.texture.texture, nullptr, p.rgba.data(), p.width * 4);
    live.revision = state->revision;
    return &live.texture;
}

// Frees the textures of live pictures that are no longer registered. Render calls this before
// drawing, so textures do not pile up as pictures come and go.
void SdlRenderer::ForgetGoneLivePictures() {
    for (auto it = live_.begin(); it != live_.end();) {
        if (Pictures::FindLive(it->first)) {
            ++it;
            continue;
        }
        SDL_DestroyTexture(it->second.texture.texture);
        it = live_.erase(it);
    }
}

// Returns the texture for a sprite drawn at the given size, making it on first use, or null when
// there is none to draw. Art that is not SVG has a single texture under step 0; an SVG has one for
// each size step used.
SdlRenderer::Texture* SdlRenderer::Sprite(const std::string& name, Vec2 drawn) {
    if (Pictures::IsLive(name)) return LiveTexture(name);
    Art& art = ArtFor(name);
    if (art.file.empty() || art.failed) return nullptr;
    int step = 0;
    if (art.svg) {
        // The raster must be at least as large as drawn along both sides.
        Vec2 native = TextureSize(name);
        float longest = std::max(drawn.x, drawn.y);
        // Stretching can make the shorter side the demanding one. A native 200 x 100 drawn at 100
        // x 100 needs 200 x max(0.5, 1) = 200, which SizeStep makes 216, so the raster is 216 x
        // 108. Going by the drawn 100 alone would give 108 x 54, too low for the height.
        if (native.x > 0 && native.y > 0)
            longest = std::max(native.x, native.y) *
                      std::max(drawn.x / native.x, drawn.y / native.y);
        step = SizeStep(longest);
    }
    for (auto& [s, t] : art.sizes)
        if (s == step) return &t;
    Texture* t = MakeTexture(name, art, step);
    if (!t) {
        Log::Warn("Sprite '{}' could not be read: {}", name, IMG_GetError());
        // Marking the art as failed stops the decoding and the warning from being repeated every
        // frame. It holds for all sizes of this image.
        art.failed = true;
    }
    return t;
}

// Makes one texture and adds it to the art's sizes. An SVG raster comes from the raster cache if
// it is there, and is otherwise rasterised and stored for next time; other images are decoded as
// they are. Returns null, adding nothing, when decoding or texture creation fails.
SdlRenderer::Texture* SdlRenderer::MakeTexture(const std::string& name, Art& art, int step) {
    RasterCache::Raster raster;
    if (art.svg) {
        raster = cache_.Load(name, step, art.sourceHash);
        if (!raster.surface) {
            int w = step, h = step;
            if (art.native.x > 0 && art.native.y > 0) {
                // The longer side becomes the step and the other follows in proportion. The floor
                // of 1 matters for thin art: 1000 x 1 at step 16 would otherwise round to a height
                // of 0.
                float k = step / std::max(art.native.x, art.native.y);
                w = std::max(1, static_cast<int>(std::lround(art.native.x * k)));
                h = std::max(1, static_cast<int>(std::lround(art.native.y * k)));
            }
            raster.surface = Decode(art.source, true, w, h);
            if (!raster.surface) return nullptr;
            ++rasterised_;
            // Opacity is found before storing because it is stored with the raster, which spares a
            // later load from scanning the pixels.
            raster.opaque = IsOpaque(raster.surface);
            cache_.Store(name, step, art.sourceHash, raster.surface, raster.opaque);
        }
    } else {
        raster.surface = Decode(art.source, false, 0, 0);
        if (!raster.surface) return nullptr;
        raster.opaque = IsOpaque(raster.surface);
        art.source = {}; // decoded once, at its own size
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, raster.surface);
    Texture t{tex, raster.surface->w, raster.surface->h, raster.opaque};
    // The surface is freed before tex is checked, so a failed texture does not leak it. Its width
    // and height have been copied by then.
    SDL_FreeSurface(raster.surface);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    art.sizes.emplace_back(step, t);
    return &art.sizes.back().second;
}

namespace {

// An upright item's rectangle with its edges on whole pixels. Rounding each edge, rather than
// the corner and the size apart, lets neighbouring tiles meet without a seam between them.
SDL_FRect PixelRect(const DrawItem& item) {
    // With tiles from 0 to 10.4 and from 10.4 to 20.8, the shared edge rounds to 10 for both,
    // giving widths of 10 and 11. A turned item keeps its exact rectangle, since its edges do not
    // follow the pixel grid anyway.
    const float left = item.center.x - item.size.x / 2, top = item.center.y - item.size.y / 2;
    if (std::fabs(item.angle) >= 0.01f) return {left, top, item.size.x, item.size.y};
    const float x0 = std::round(left), y0 = std::round(top);
    const float x1 = std::round(left + item.size.x), y1 = std::round(top + item.size.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Where a text's texture goes inside its item, unturned, relative to the item's centre.
SDL_FRect TextPlace(const DrawItem& item, float w, float h) {
    // The nine alignments run row by row, three to a row: value 5 gives column 2 and row 1, so
    // right and middle. A text larger than its item overflows on the side away from its alignment,
    // or on both sides when centred.
    int col = static_cast<int>(item.alignment) % 3, row = static_cast<int>(item.alignment) / 3;
    float x0 = col == 0 ? -item.size.x / 2 : col == 1 ? -w / 2 : item.size.x / 2 - w;
    float y0 = row == 0 ? -item.size.y / 2 : row == 1 ? -h / 2 : item.size.y / 2 - h;
    return {x0, y0, w, h};
}

} // namespace

// Describes an item as a single SDL copy or fill. Nothing is returned when one call cannot draw
// it, or when its texture is not available; DrawSprite and DrawRect handle the geometry cases
// themselves.
std::optional<SdlRenderer::Quad> SdlRenderer::QuadOf(const DrawItem& item) {
    Quad q;
    q.color = ToSdl(item.color);
    q.angle = item.angle;
    switch (item.kind) {
    case DrawItem::Kind::Sprite: {
        // Partial and scrolled pictures are drawn as geometry.
        if ((item.filled && item.fillAmount < 1) || item.uvOffset.x != 0 || item.uvOffset.y != 0)
            return std::nullopt;
        Texture* tex = Sprite(item.texture, item.size);
        if (!tex) return std::nullopt;
        q.texture = tex->texture;
        q.dst = PixelRect(item);
        q.flip = static_cast<SDL_RendererFlip>((item.flipX ? SDL_FLIP_HORIZONTAL : 0) |
                                               (item.flipY ? SDL_FLIP_VERTICAL : 0));
        // An opaque image drawn whole replaces what is under it: no blending, which costs a
        // read of every pixel it covers.
        q.blend = !(tex->opaque && q.color.a == 255);
        return q;
    }
    case DrawItem::Kind::Rect:
        // SDL_RenderFillRectF cannot turn a rectangle, so DrawRect draws turned ones as two
        // triangles.
        if ((item.filled && item.fillAmount < 1) || std::fabs(item.angle) >= 0.01f)
            return std::nullopt;
        q.dst = PixelRect(item);
        return q;
    case DrawItem::Kind::Text: {
        Texture* tex = TextTexture(item);
        if (!tex) return std::nullopt;
        float w = static_cast<float>(tex->width), h = static_cast<float>(tex->height);
        SDL_FRect place = TextPlace(item, w, h);
        // SDL turns a copy about its own centre, while a text must turn about its item's centre.
        // So the text's centre is moved round the item first. A text 40 wide, left-aligned in an
        // item 100 wide and vertically centred, has lx = -30; at 90 degrees its centre lands 30
        // pixels above the item's.
        float lx = place.x + w / 2, ly = place.y + h / 2;
        float ca = std::cos(item.angle * kDeg2Rad), sa = std::sin(item.angle * kDeg2Rad);
        Vec2 c{item.center.x + lx * ca - ly * sa, item.center.y + lx * sa + ly * ca};
        q.texture = tex->texture;
        q.dst = {c.x - w / 2, c.y - h / 2, w, h};
        return q;
    }
    }
    return std::nullopt;
}

// A quad without a texture is a plain filled rectangle.
void SdlRenderer::DrawQuad(const Quad& q) {
    if (!q.texture) {
        SDL_SetRenderDrawColor(renderer_, q.color.r, q.color.g, q.color.b, q.color.a);
        SDL_RenderFillRectF(renderer_, &q.dst);
        return;
    }
    // Tint, alpha and blend mode stay with the texture, and one texture may serve several items,
    // so they are set for every copy instead of being assumed.
    SDL_SetTextureColorMod(q.texture, q.color.r, q.color.g, q.color.b);
    SDL_SetTextureAlphaMod(q.texture, q.color.a);
    SDL_SetTextureBlendMode(q.texture, q.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderCopyExF(renderer_, q.texture, nullptr, &q.dst, q.angle, nullptr, q.flip);
}

// The fill test comes first, so a partly filled sprite is drawn by DrawFilled, which does not use
// uvOffset.
void SdlRenderer::DrawSprite(const DrawItem& item) {
    if (item.filled && item.fillAmount < 1) {
        if (Texture* tex = Sprite(item.texture, item.size)) DrawFilled(item, tex);
        return;
    }
    if (item.uvOffset.x != 0 || item.uvOffset.y != 0) {
        if (Texture* tex = Sprite(item.texture, item.size)) DrawScrolled(item, tex);
        return;
    }
    if (auto q = QuadOf(item)) DrawQuad(*q);
}

// The picture starts uvOffset into the rectangle and wraps around: up to four pieces, split
// where the image's edge falls, each drawn with its part of the texture.
void SdlRenderer::DrawScrolled(const DrawItem& item, Texture* tex) {
    // A part of the rectangle (from..to, 0..1) and the part of the texture drawn into it.
    struct Span {
        float from, to, texFrom, texTo;
    };
    // Only the fraction of the offset counts, and floor makes it work for negatives: -0.25 acts as
    // 0.75. An offset of 0.25 puts the texture from 0.25 to 1 over the first three quarters, and
    // the texture from 0 to 0.25 over the rest.
    auto spans = [](float offset) {
        const float o = offset - std::floor(offset);
        return std::array<Span, 2>{Span{0, 1 - o, o, 1}, Span{1 - o, 1, 0, o}};
    };
    const SDL_Color c = ToSdl(item.color);
    const Corners q(item);
    std::vector<SDL_Vertex> verts;
    std::vector<int> idx;
    for (const Span& u : spans(item.uvOffset.x))
        for (const Span& v : spans(item.uvOffset.y)) {
            // With no offset along an axis its second span is empty, so fewer than four pieces are
            // drawn.
            if (u.to <= u.from || v.to <= v.from) continue;
            const int base = static_cast<int>(verts.size());
            for (const auto& [right, down] : {std::pair{false, false}, std::pair{true, false},
                                             std::pair{true, true}, std::pair{false, true}}) {
                // Flipping mirrors the positions and leaves the texture coordinates alone, so the
                // pieces swap places and the whole wrapped picture is mirrored as one.
                const float pu = right ? u.to : u.from, pv = down ? v.to : v.from;
                verts.push_back({q.At(item.flipX ? 1 - pu : pu, item.flipY ? 1 - pv : pv), c,
                                 {right ? u.texTo : u.texFrom, down ? v.texTo : v.texFrom}});
            }
            for (int i : {0, 1, 2, 0, 2, 3})
                idx.push_back(base + i);
        }
    // DrawQuad may have left this texture with blending off. The item's tint travels in the
    // vertices.
    SDL_SetTextureBlendMode(tex->texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(tex->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex->texture, 255);
    SDL_RenderGeometry(renderer_, tex->texture, verts.data(), static_cast<int>(verts.size()),
                       idx.data(), static_cast<int>(idx.size()));
}

// Partial fills go to DrawFilled and upright rectangles are a plain fill. What remains is a turned
// rectangle, built below from two triangles.
void SdlRenderer::DrawRect(const DrawItem& item) {
    if (item.filled && item.fillAmount < 1) {
        DrawFilled(item, nullptr);
        return;
    }
    if (auto q = QuadOf(item)) {
        DrawQuad(*q);
        return;
    }
    SDL_Color c = ToSdl(item.color);
    Corners q(item);
    SDL_Vertex v[4];
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i)
        v[i] = {q.At(uv[i][0], uv[i][1]), c, {uv[i][0], uv[i][1]}};
    int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
}

// Draws the filled part of a sprite, or of a plain rectangle when tex is null. Linear fills are
// one smaller quad; the others are a fan of triangles round the centre, like a clock hand sweeping
// over the rectangle.
void SdlRenderer::DrawFilled(const DrawItem& item, Texture* tex) {
    SDL_Color c = ToSdl(item.color);
    Corners q(item);
    float a = Clamp01(item.fillAmount);
    // Only the texture coordinates are flipped, not the positions. A flipped sprite therefore
    // still fills from the same side of the screen.
    auto tc = [&](float u, float v) {
        return SDL_FPoint{item.flipX ? 1 - u : u, item.flipY ? 1 - v : v};
    };
    std::vector<SDL_Vertex> verts;
    std::vector<int> idx;
    if (item.fillMethod == FillMethod::Horizontal || item.fillMethod == FillMethod::Vertical) {
        float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
        if (item.fillMethod == FillMethod::Horizontal) {
            // Origin 1 fills from the right: an amount of 0.3 leaves u from 0.7 to 1. The texture
            // is cut to the same range, so the picture is revealed and not squeezed.
            if (item.fillOrigin == 1)
                u0 = 1 - a;
            else
                u1 = a;
        } else {
            if (item.fillOrigin == 1)
                v1 = a; // from the top
            else
                v0 = 1 - a; // from the bottom
        }
        const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        for (auto& p : uv)
            verts.push_back({q.At(p[0], p[1]), c, tc(p[0], p[1])});
        idx = {0, 1, 2, 0, 2, 3};
    } else {
        // A fan from the centre; angles are in the rectangle's own square, y up.
        const float starts[4] = {-90, 0, 90, 180};
        float start = starts[std::clamp(item.fillOrigin, 0, 3)];
        // Angles grow anticlockwise because y is up here, so a clockwise fill has a negative
        // sweep. From the top, an amount of 0.25 clockwise runs from 90 to 0 degrees, which is the
        // top right quarter.
        float sweep = a * 360 * (item.fillClockwise ? -1 : 1);
        std::vector<float> angles{start};
        const int steps = 64;
        for (int i = 1; i < steps; ++i)
            angles.push_back(start + sweep * i / steps);
        // The fan joins neighbouring points with straight lines, so each corner inside the sweep
        // needs a point of its own or it would be cut off. The extra turns find corners outside 0
        // to 360: a sweep from 90 to -270 passes them at 45, -45, -135 and -225.
        for (float corner : {45.f, 135.f, 225.f, 315.f})
            for (int turn = -2; turn <= 2; ++turn) {
                float ang = corner + 360.f * turn;
                float rel = (ang - start) / sweep;
                if (rel > 0 && rel < 1) angles.push_back(ang);
            }
        angles.push_back(start + sweep);
        // Dividing by the sweep gives the progress from 0 to 1 in either direction, so a clockwise
        // fan with falling angles is ordered correctly too.
        std::sort(angles.begin(), angles.end(),
                  [&](float x, float y) { return (x - start) / sweep < (y - start) / sweep; });
        // Vertex 0 is the centre, shared by all triangles of the fan.
        verts.push_back({q.At(0.5f, 0.5f), c, tc(0.5f, 0.5f)});
        for (float ang : angles) {
            float cs = std::cos(ang * kDeg2Rad), sn = std::sin(ang * kDeg2Rad);
            // Stretches the direction until its longer part is 0.5, which puts the point on the
            // edge of the unit square. At 45 degrees both parts are about 0.707, t is 0.707, and
            // the point is (1, 0), the top right corner.
            float t = 0.5f / std::max(std::fabs(cs), std::fabs(sn));
            float u = 0.5f + cs * t, v = 0.5f - sn * t;
            verts.push_back({q.At(u, v), c, tc(u, v)});
        }
        // Each pair of neighbouring edge points makes a triangle with the centre: 0 1 2, then 0 2
        // 3, and so on.
        for (size_t i = 1; i + 1 < verts.size(); ++i) {
            idx.push_back(0);
            idx.push_back(static_cast<int>(i));
            idx.push_back(static_cast<int>(i + 1));
        }
    }
    if (tex) {
        SDL_SetTextureColorMod(tex->texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex->texture, 255);
        SDL_SetTextureBlendMode(tex->texture, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(renderer_, tex ? tex->texture : nullptr, verts.data(),
                       static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()));
}

// Returns the rendered text from the cache, or renders it and adds it. Texts are rendered white
// and tinted when drawn, so one texture serves every colour and the colour is not part of the key.
// The pointer holds only until its entry is evicted, so use it before asking for other texts.
SdlRenderer::Texture* SdlRenderer::TextTexture(const DrawItem& item) {
    int px = std::clamp(static_cast<int>(std::lround(item.fontSize)), 4, 400);
    int wrapWidth = item.wrap ? std::max(1, static_cast<int>(item.size.x)) : 0;
    int col = static_cast<int>(item.alignment) % 3;
    // A bold, unwrapped, centred "Play" at size 18 has the key 18b0:1:Play. The free text comes
    // last, so colons inside it cannot be confused with the separators.
    std::string key = std::to_string(px) + (item.bold ? "b" : "r") + std::to_string(wrapWidth) +
                      ':' + std::to_string(col) + ':' + item.text;
    if (auto it = texts_.find(key); it != texts_.end()) {
        // Moves the key to the front as the most recently used. Splicing keeps list iterators
        // valid, so the one stored in the map still points to it.
        textOrder_.splice(textOrder_.begin(), textOrder_, it->second.second);
        return &it->second.first;
    }
    TTF_Font* font = Font(px, item.bold);
    if (!font) return nullptr;
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = nullptr;
    if (wrapWidth > 0) {
        // The alignment stays set on the font, which is shared by all texts of this size and
        // weight, so it is set before each wrapped rendering.
        TTF_SetFontWrappedAlign(font, col == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                      : col == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                 : TTF_WRAPPED_ALIGN_RIGHT);
        s = TTF_RenderUTF8_Blended_Wrapped(font, item.text.c_str(), white,
                                           static_cast<Uint32>(wrapWidth));
    } else {
        s = TTF_RenderUTF8_Blended(font, item.text.c_str(), white);
    }
    if (!s) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, s);
    Texture t{tex, s->w, s->h};
    SDL_FreeSurface(s);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // Makes room before the new entry goes in. The list and the map hold the same keys, and oldest
    // refers to the list's own string, so the list node must be removed last.
    while (texts_.size() >= kMaxTexts) {
        auto& oldest = textOrder_.back();
        SDL_DestroyTexture(texts_[oldest].first.texture);
        texts_.erase(oldest);
        textOrder_.pop_back();
    }
    textOrder_.push_front(key);
    auto& slot = texts_[key];
    slot = {t, textOrder_.begin()};
    return &slot.first;
}


// A text whose texture cannot be made is left out.
void SdlRenderer::DrawText(const DrawItem& item) {
    if (auto q = QuadOf(item)) DrawQuad(*q);
}

// Gives the upright pixel rectangle that contains everything the item may paint, for finding what
// to redraw and what to skip. Measuring a text goes through TextTexture, so it may render the text
// and change the order of the cache.
SDL_Rect SdlRenderer::Bounds(const DrawItem& item) {
    // The item's rectangle, and a text's texture where it overflows it, turned with the item.
    float x0 = -item.size.x / 2, y0 = -item.size.y / 2, x1 = -x0, y1 = -y0;
    if (item.kind == DrawItem::Kind::Text)
        if (Texture* tex = TextTexture(item)) {
            SDL_FRect t = TextPlace(item, static_cast<float>(tex->width),
                                    static_cast<float>(tex->height));
            x0 = std::min(x0, t.x), y0 = std::min(y0, t.y);
            x1 = std::max(x1, t.x + t.w), y1 = std::max(y1, t.y + t.h);
        }
    // Turning moves the corners, so all four are turned and their extremes taken: an item 100 x 20
    // at 90 degrees spans about 20 x 100.
    float ca = std::cos(item.angle * kDeg2Rad), sa = std::sin(item.angle * kDeg2Rad);
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (float x : {x0, x1})
        for (float y : {y0, y1}) {
            float px = item.center.x + x * ca - y * sa, py = item.center.y + x * sa + y * ca;
            minX = std::min(minX, px), maxX = std::max(maxX, px);
            minY = std::min(minY, py), maxY = std::max(maxY, py);
        }
    // Two pixels more on each side for edges rounded to whole pixels and filtering.
    int l = static_cast<int>(std::floor(minX)) - 2, t = static_cast<int>(std::floor(minY)) - 2;
    int r = static_cast<int>(std::ceil(maxX)) + 2, b = static_cast<int>(std::ceil(maxY)) + 2;
    return {l, t, r - l, b - t};
}

// Tells whether the item hides everything below it within the view. A wrong yes would make Render
// leave out visible items, so texts, partial fills, turned items and translucent colours are ruled
// out.
bool SdlRenderer::CoversView(const DrawItem& item, const SDL_Rect& view) {
    if (item.kind == DrawItem::Kind::Text || (item.filled && item.fillAmount < 1) ||
        ToSdl(item.color).a != 255 || std::fabs(item.angle) >= 0.01f)
        return false;
    // The test uses the same rounded rectangle that is drawn, so a fraction of a pixel lost to
    // rounding is noticed.
    SDL_FRect r = PixelRect(item);
    if (r.x > view.x || r.y > view.y || r.x + r.w < view.x + view.w || r.y + r.h < view.y + view.h)
        return false;
    if (item.kind == DrawItem::Kind::Rect) return true;
    // Asked last because it may have to decode or rasterise the image, which the cheaper tests
    // above often avoid.
    Texture* tex = Sprite(item.texture, item.size);
    return tex && tex->opaque;
}

namespace {
// Adds a rectangle to a set of rectangles that do not overlap, merging it with those it meets.
void AddDirty(std::vector<SDL_Rect>& rects, SDL_Rect b) {
    if (SDL_RectEmpty(&b)) return;
    for (size_t i = 0; i < rects.size();) {
        if (SDL_HasIntersection(&rects[i], &b)) {
            SDL_UnionRect(&rects[i], &b, &b);
            rects.erase(rects.begin() + static_cast<long>(i));
            i = 0; // the grown rectangle may now meet one passed before
        } else {
            ++i;
        }
    }
    // By now b meets none of the remaining rectangles, so the set stays free of overlaps and
    // Render can add up the areas without counting pixels twice.
    rects.push_back(b);
}
} // namespace

// Collects the rectangles in which this list differs from the one on the canvas. False means the
// whole frame has to be drawn; true with nothing in dirty means the frame is unchanged. Items are
// compared by position in the list, so a different item count asks for a full redraw.
bool SdlRenderer::Changed(const DrawList& list, std::vector<SDL_Rect>& dirty) {
    const DrawList& old = shown_;
    if (invalid_ || !canvas_ || old.targetWidth != list.targetWidth ||
        old.targetHeight != list.targetHeight || !(old.viewport == list.viewport) ||
        !(old.clearColor == list.clearColor) || old.items.size() != list.items.size())
        return false;
    dirty.clear();
    for (size_t i = 0; i < list.items.size(); ++i) {
        if (old.items[i] == list.items[i]) continue;
        // Both places are needed: the old one to uncover what was behind the item, the new one to
        // show it there.
        for (const DrawItem* item : {&old.items[i], &list.items[i]})
            AddDirty(dirty, Bounds(*item));
    }
    return true;
}

// Draws the items from first upwards in list order, so later ones end up on top. With a clip,
// items whose bounds miss it are skipped. The caller must already have set the same rectangle as
// SDL's clip, since this only chooses items.
void SdlRenderer::DrawItems(const DrawList& list, size_t first, const SDL_Rect* clip) {
    for (size_t i = first; i < list.items.size(); ++i) {
        const DrawItem& item = list.items[i];
        if (clip) {
            SDL_Rect b = Bounds(item);
            if (!SDL_HasIntersection(&b, clip)) continue;
        }
        switch (item.kind) {
        case DrawItem::Kind::Sprite:
            DrawSprite(item);
            break;
        case DrawItem::Kind::Rect:
            DrawRect(item);
            break;
        case DrawItem::Kind::Text:
            DrawText(item);
            break;
        }
        // An item touching several dirty rectangles is drawn, and counted, once for each of them.
        ++drawnItems_;
    }
}

// Draws one frame: finds where drawing can start, prepares the canvas, picks partial or full
// redraw, draws, then shows the result. The canvas must be ready before Changed is asked, since
// without one nothing remains from the last frame to build on.
void SdlRenderer::Render(const DrawList& list) {
    ForgetGoneLivePictures();
    SDL_Rect vp{static_cast<int>(list.viewport.x), static_cast<int>(list.viewport.y),
                static_cast<int>(list.viewport.width), static_cast<int>(list.viewport.height)};
    SDL_Color bg = ToSdl(list.clearColor);
    // Bars are the part of the target outside the viewport: a target 1000 high with a viewport of
    // 800 leaves 200 to keep black.
    bool bars = vp.x > 0 || vp.y > 0 || vp.w < list.targetWidth || vp.h < list.targetHeight;
    // Nothing under the last opaque item that covers the whole view shows: drawing starts there,
    // and what lies below is neither drawn nor rasterised.
    size_t first = list.items.size();
    // Searches from the top item down and stops one past the covering item. With five items where
    // index 2 covers the view, first ends at 3 and is then lowered to 2. If none covers it, first
    // is 0 and all items are drawn.
    while (first > 0 && !CoversView(list.items[first - 1], vp))
        --first;
    bool covered = first > 0;
    if (covered) --first;

    // A window keeps its frame in a texture, so a frame where little changed redraws only the
    // part that did (a pulsing button, a bobbing decoration), then shows the whole.
    if (present_ && !canvas_ && SDL_RenderTargetSupported(renderer_)) {
        canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_TARGET, list.targetWidth, list.targetHeight);
        // The canvas replaces the window's pixels when copied, so blending would only cost time. A
        // new canvas holds no usable frame yet, so invalid_ forces a full redraw.
        if (canvas_) SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
        invalid_ = true;
    }
    if (canvas_) {
        int w = 0, h = 0;
        SDL_QueryTexture(canvas_, nullptr, nullptr, &w, &h);
        // The target has changed size. The repeated call creates a canvas of the new size, so it
        // goes only one level deep.
        if (w != list.targetWidth || h != list.targetHeight) {
            SDL_DestroyTexture(canvas_);
            canvas_ = nullptr;
            Render(list);
            return;
        }
    }
    // Separate changes (a decoration on each side, a pot hopping on the board) are redrawn
    // each in its own rectangle, not in one that spans them all.
    std::vector<SDL_Rect> dirty;
    bool partial = Changed(list, dirty);
    // Counts dirty pixels inside the viewport. Once they pass half of it, the frame is drawn
    // whole: for a view of 1000 x 2000 that is above 1,000,000 pixels.
    long dirtyArea = 0;
    for (size_t i = 0; i < dirty.size();) {
        if (!SDL_IntersectRect(&dirty[i], &vp, &dirty[i])) {
            dirty.erase(dirty.begin() + static_cast<long>(i)); // in the bars, where nothing is drawn
            continue;
        }
        dirtyArea += static_cast<long>(dirty[i].w) * dirty[i].h;
        ++i;
    }
    // A change over much of the view is cheaper drawn whole than item by item under clips.
    if (partial && dirtyArea * 2 > static_cast<long>(vp.w) * vp.h) partial = false;
    drawnItems_ = 0;
    if (canvas_) SDL_SetRenderTarget(renderer_, canvas_);
    // When nothing changed, dirty is empty, the loop does nothing, and the canvas is simply shown
    // again.
    if (partial) {
        for (const SDL_Rect& rect : dirty) {
            SDL_RenderSetClipRect(renderer_, &rect);
            // The old pixels must be wiped before redrawing, or translucent items would build up
            // over themselves. A covering opaque item does that by itself.
            if (!covered) {
                SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
                SDL_RenderFillRect(renderer_, &rect);
            }
            DrawItems(list, first, &rect);
        }
        if (!dirty.empty()) SDL_RenderSetClipRect(renderer_, nullptr);
    } else {
        // With bars the clear paints the whole target black and the viewport then gets its
        // background. Without bars, a covering item makes any clearing unnecessary.
        if (!covered || bars) {
            // One pass over the pixels when the content fills the target; bars need a second.
            SDL_SetRenderDrawColor(renderer_, bars ? 0 : bg.r, bars ? 0 : bg.g, bars ? 0 : bg.b,
                                   255);
            SDL_RenderClear(renderer_);
        }
        if (bars) {
            if (!covered) {
                SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
                SDL_RenderFillRect(renderer_, &vp);
            }
            // Nothing spills into the letterbox bars.
            SDL_RenderSetClipRect(renderer_, &vp);
        }
        DrawItems(list, first, nullptr);
        if (bars) SDL_RenderSetClipRect(renderer_, nullptr);
    }
    if (canvas_) {
        // Drawing has to return to the window before the canvas can be copied to it. The whole
        // canvas is copied each frame, because a window's back buffer need not keep its contents
        // after presenting. The list is remembered as what the canvas now holds.
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
        shown_ = list;
    }
    // The pixels must be read before presenting, after which the back buffer's contents are no
    // longer defined. Clearing the path makes each request good for one picture.
    if (!capturePath_.empty()) {
        captured_ = SavePng(capturePath_);
        capturePath_.clear();
    }
    // Offscreen, nothing presents: the queued drawing is carried out now, or it piles up.
    if (present_)
        SDL_RenderPresent(renderer_);
    else
        SDL_RenderFlush(renderer_);
    invalid_ = false;
}

// Reads the current render target back as packed RGB, three bytes a pixel with no padding between
// rows, and writes it as a PNG. Returns false and logs the reason when a step fails.
bool SdlRenderer::SavePng(const std::string& path) {
    int w = 0, h = 0;
    OutputSize(w, h);
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), w * 3) == 0;
    // Encoded in memory first, then written atomically: a failed run never leaves half a PNG.
    std::string bytes;
    // Each step that can fail says why: SDL for the read-back, the encoder, the write itself.
    std::string reason = ok ? "" : SDL_GetError();
    // The assignment inside the condition carries the encoder's result on in ok, so the file is
    // written only when both reading and encoding succeeded.
    if (ok && !(ok = EncodeRgbPng(rgb.data(), w, h, w * 3, &bytes))) reason = "PNG encoding failed";
    if (ok) ok = Files::WriteAtomic(path, bytes, &reason);
    if (!ok)
        Log::Warn("Screenshot {} could not be written: {}", path, reason);
    else
        Log::Info("Screenshot written to {}", path);
    return ok;
}

} // namespace drift::sdl
