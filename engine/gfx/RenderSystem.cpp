/*
 * Turns the scene into a DrawList and passes it to the backend when it differs from the last one.
 * OnFrameStart takes over a changed output size, so that the mapping and Input work from the same
 * window. OnRender then calls Build, where an Emitter appends items from the canvases and the
 * world sprites; their order in the list is the order they are painted. Scene positions have y up,
 * and each is flipped on its way into the list.
 */
#include "engine/gfx/RenderSystem.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Pictures.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UITree.h"

#include <algorithm>
#include <cmath>

namespace drift {

// Each system is added only when missing, so repeated calls, such as those from RenderSystem::Get,
// keep the systems already there.
void InstallPresentation(Engine& engine) {
    if (!engine.GetSystem<UIEventSystem>()) engine.AddSystem(std::make_unique<UIEventSystem>());
    if (!engine.GetSystem<RenderSystem>()) engine.AddSystem(std::make_unique<RenderSystem>());
    if (!engine.GetSystem<AudioSystem>()) engine.AddSystem(std::make_unique<AudioSystem>());
}

RenderSystem& RenderSystem::Get() {
    InstallPresentation(Engine::Get());
    return *Engine::Get().GetSystem<RenderSystem>();
}

// Passing null removes the backend but keeps the last size, so Build still has a target to lay out
// for.
void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = std::move(backend);
    if (backend_) {
        backend_->OutputSize(width_, height_);
        Input::SetScreenSize(width_, height_);
    }
}

void RenderSystem::SetOutputSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    Input::SetScreenSize(width_, height_);
}

ViewMapping RenderSystem::mapping() const {
    return ViewMapping::For(width_, height_);
}

void RenderSystem::OnFrameStart() {
    if (!backend_) return;
    int w = width_, h = height_;
    backend_->OutputSize(w, h);
    if (w != width_ || h != height_) SetOutputSize(w, h);
}

namespace {

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The button whose look tints this graphic: its own object's button (unless that one names
// another graphic), or a button above that names it as its target.
Button* TintingButton(GameObject& obj, Graphic* g) {
    // The walk starts at the graphic's own object and the nearest match wins. A disabled button is
    // passed over, so an enabled one further up can still tint the graphic.
    for (GameObject* o = &obj; o; o = o->parent()) {
        auto* b = o->GetComponent<Button>();
        if (!b || !b->enabled()) continue;
        if (b->targetGraphic.get() == g || (o == &obj && !b->targetGraphic)) return b;
    }
    return nullptr;
}

// The revision makes two items with the same live name compare unequal after a Set, which is what
// gets the new pixels drawn. Ordinary assets, and live names whose picture is gone, give 0.
std::uint64_t LiveRevision(const std::string& sprite) {
    if (!Pictures::IsLive(sprite)) return 0;
    const Pictures::LiveState* live = Pictures::FindLive(sprite);
    return live ? live->revision : 0;
}

struct Emitter {
    DrawList& list;
    ViewMapping map;
    RenderBackend* backend;

    // With a target 1920 high, a point at y = 1900 from the bottom lands at 20 from the top.
    Vec2 ToTarget(Vec2 screenYUp) const {
        return {screenYUp.x, static_cast<float>(list.targetHeight) - screenYUp.y};
    }

    void Widget(GameObject& obj, const Affine2& m, Vec2 size) {
        for (auto& comp : obj.components()) {
            auto* g = dynamic_cast<Graphic*>(comp.get());
            if (!g || !g->enabled()) continue;
            Color color = g->color;
            if (Button* button = TintingButton(obj, g))
                color = Multiply(color, button->currentTint());
            // An invisible graphic adds no item, so changes to it don't make the list differ and
            // force a redraw.
            if (color.a <= 0.001f) continue;
            Vec2 scale = m.AxisScale();
            DrawItem item;
            // The widget's own space runs from (0, 0) to size, so half the size is its middle
            // whatever the rotation. The point goes from widget to canvas, to window pixels, then
            // to y down.
            item.center = ToTarget(map.CanvasToScreen(m.Apply({size.x / 2, size.y / 2})));
            item.size = {size.x * std::abs(scale.x) * map.scale,
                         size.y * std::abs(scale.y) * map.scale};
            // Flipping y reverses the sense of a turn: counter-clockwise in the canvas is a
            // negative clockwise angle in the list.
            item.angle = -m.RotationDegrees();
            item.color = color;
            if (auto* img = dynamic_cast<Image*>(g)) {
                item.kind = img->sprite.empty() ? DrawItem::Kind::Rect : DrawItem::Kind::Sprite;
                item.texture = img->sprite;
                item.revision = LiveRevision(img->sprite);
                if (img->type == ImageType::Filled) {
                    item.filled = true;
                    item.fillMethod = img->fillMethod;
                    item.fillOrigin = img->fillOrigin;
                    item.fillAmount = Clamp01(img->fillAmount);
                    item.fillClockwise = img->fillClockwise;
                    if (item.fillAmount <= 0) continue;
                }
                // Without a backend, or when the image has no known size, the picture keeps the
                // widget's full rectangle.
                if (img->preserveAspect && backend && !img->sprite.empty()) {
                    Vec2 n = backend->TextureSize(img->sprite);
                    if (n.x > 0 && n.y > 0) {
                        // The smaller ratio makes the whole image fit: a 50 x 50 image in a 200 x
                        // 100 rectangle gets k = min(4, 2) = 2 and is drawn 100 x 100. The centre
                        // is unchanged, so the spare room is split evenly.
                        float k = std::min(item.size.x / n.x, item.size.y / n.y);
                        item.size = {n.x * k, n.y * k};
                    }
                }
                list.items.push_back(std::move(item));
            } else if (auto* text = dynamic_cast<Text*>(g)) {
                if (text->text.empty()) continue;
                item.kind = DrawItem::Kind::Text;
                item.text = text->text;
                // Text follows the vertical scale only; a size of 40 at a map scale of 0.5 is 20
                // target pixels.
                item.fontSize = text->fontSize * std::abs(scale.y) * map.scale;
                item.alignment = text->alignment;
                item.bold = text->bold;
                item.wrap = text->wrap;
                list.items.push_back(std::move(item));
            }
        }
    }

    void CanvasTree(Canvas& c) {
        VisitCanvas(c, [this](GameObject& o, const Affine2& m, Vec2 s) { Widget(o, m, s); });
    }

    void World(Camera& cam) {
        std::vector<SpriteRenderer*> sprites;
        for (SpriteRenderer* s : FindObjectsOfType<SpriteRenderer>())
            if (s->enabled() && !s->sprite.empty()) sprites.push_back(s);
        // Sprites with equal sortingOrder keep the order they were found in; an unstable sort
        // could swap which of two overlapping sprites is on top.
        std::stable_sort(sprites.begin(), sprites.end(),
                         [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
        // The viewport's height shows viewHeight world units: 1920 pixels over 10 units is 192
        // pixels a unit, used for both axes.
        float pixelsPerUnit = map.viewport.height / cam.viewHeight();
        for (SpriteRenderer* s : sprites) {
            const Color color = s->drawnColor();
            if (color.a <= 0.001f) continue;
            const Transform& t = s->transform();
            Vec3 scale = t.lossyScale();
            const Vec3 euler = t.eulerAngles();
            // A turn about x or y (a coin spinning on its edge, a figure turned to face the
            // other way) shows flat on screen as the sprite narrowed by the cosine, mirrored
            // past 90 degrees.
            if (euler.x != 0) scale.y *= std::cos(euler.x * kDeg2Rad);
            // At 60 degrees the sprite is half as wide; at 180 the scale turns negative, the size
            // keeps its absolute value and flipX below takes up the mirroring.
            if (euler.y != 0) scale.x *= std::cos(euler.y * kDeg2Rad);
            DrawItem item;
            item.kind = DrawItem::Kind::Sprite;
            item.texture = s->sprite;
            item.revision = LiveRevision(s->sprite);
            item.center = ToTarget(map.ViewportToScreen(cam.WorldToViewportPoint(t.position())));
            item.size = {s->size.x * std::abs(scale.x) * pixelsPerUnit,
                         s->size.y * std::abs(scale.y) * pixelsPerUnit};
            item.angle = -euler.z;
            item.color = color;
            // The comparison works as an exclusive or, so a flipped sprite with a negative scale
            // is mirrored twice and comes out unflipped.
            item.flipX = s->flipX != (scale.x < 0);
            item.flipY = s->flipY != (scale.y < 0);
            // The material's offset has y up like the world; the target's rows run down.
            const Vec2 offset = s->drawnTextureOffset();
            // An offset of 0.25 up is 0.75 down, the same place in a picture that wraps. Zero
            // stays 0 rather than becoming 1.
            item.uvOffset = {offset.x, offset.y > 0 ? 1 - offset.y : 0};
            // Cull what lies wholly outside the target.
            float r = std::max(item.size.x, item.size.y);
            // r is the longer side, more than the half diagonal, so no angle can bring a culled
            // sprite into view: a 100 x 100 one reaches about 71 pixels from its centre and is
            // tested with 100.
            if (item.center.x + r < 0 || item.center.y + r < 0 ||
                item.center.x - r > list.targetWidth || item.center.y - r > list.targetHeight)
                continue;
            list.items.push_back(std::move(item));
        }
    }
};

} // namespace

DrawList RenderSystem::Build() {
    DrawList list;
    list.targetWidth = width_;
    list.targetHeight = height_;
    ViewMapping map = mapping();
    // The top edge is measured from the other end, and the bars can differ by a pixel: a 900 x
    // 1801 window has y = 100 and yMax = 1700, so the top is at 101.
    list.viewport = {map.viewport.x, height_ - map.viewport.yMax(), map.viewport.width,
                     map.viewport.height};
    Camera* cam = Camera::main();
    // With no main camera the background is black and no sprites are added, but the canvases still
    // draw.
    list.clearColor = cam ? cam->backgroundColor : Color::Black();
    Emitter e{list, map, backend_.get()};

    auto canvases = Canvas::RootCanvasesInDrawOrder();
    // Canvases with a negative order go behind the world and the rest in front of it, so the world
    // sits just below order 0.
    for (Canvas* c : canvases)
        if (c->sortingOrder < 0) e.CanvasTree(*c);
    if (cam) e.World(*cam);
    for (Canvas* c : canvases)
        if (c->sortingOrder >= 0) e.CanvasTree(*c);

    // The overlays go in last, so they cover everything else.
    if (debugOverlays) {
        // Where taps land: green over buttons that take them, red over those that do not.
        for (Canvas* c : canvases)
            VisitCanvas(*c, [&](GameObject& o, const Affine2& m, Vec2 size) {
                auto* b = o.GetComponent<Button>();
                if (!b || !b->enabled()) return;
                Vec2 scale = m.AxisScale();
                DrawItem hit;
                hit.kind = DrawItem::Kind::Rect;
                hit.center = e.ToTarget(map.CanvasToScreen(m.Apply({size.x / 2, size.y / 2})));
                hit.size = {size.x * std::abs(scale.x) * map.scale,
                            size.y * std::abs(scale.y) * map.scale};
                hit.angle = -m.RotationDegrees();
                hit.color =
                    b->interactable ? Color{0.1f, 1, 0.3f, 0.16f} : Color{1, 0.2f, 0.1f, 0.16f};
                list.items.push_back(hit);
            });
        for (const Touch& t : Input::touches()) {
            DrawItem dot;
            dot.kind = DrawItem::Kind::Rect;
            // Touches are already in window pixels, so they need only the y flip and not the
            // canvas mapping.
            dot.center = e.ToTarget(t.position);
            dot.size = {14, 14};
            dot.color = Color{1, 0.2f, 0.6f, 0.9f};
            list.items.push_back(dot);
        }
    }
    return list;
}

void RenderSystem::OnRender() {
    // With buildWithoutBackend the list is still built and kept in last_, though nothing is
    // rendered.
    if (!drawing || (!backend_ && !buildWithoutBackend)) return;
    DrawList list = Build();
    // This must come before the move below, which replaces last_ and empties list. The
    // framesDrawn_ test gets the first frame drawn even if its list equals the initial last_.
    const bool changed =
        redrawUnchanged || !(list == last_) || framesDrawn_ == 0 || (backend_ && backend_->NeedsRedraw());
    last_ = std::move(list);
    if (!backend_ || !changed) return;
    backend_->Render(last_);
    // Counts rendered lists only, so frames skipped as unchanged don't add to it.
    ++framesDrawn_;
}

} // namespace drift
