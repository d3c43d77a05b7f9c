/*
 * Works out where a rectangle lies on the reference canvas, on demand. Resolve climbs to the root
 * canvas, then places each object inside its parent's rectangle on the way back down, and the
 * size, corner, hit and centre queries use the matrix and size it yields. Nothing is cached here,
 * so each query walks the ancestors again and sees the latest anchors and positions.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UITree.h"

#include <algorithm>

namespace drift {

Vec2 RectTransform::anchoredPosition() const {
    return transform().localPosition().xy();
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    // Keeps the old z, as only x and y carry the anchored position.
    Vec3 lp = transform().localPosition();
    transform().SetLocalPosition({p.x, p.y, lp.z});
}

void RectTransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    sizeDelta = {0, 0};
    SetAnchoredPosition({0, 0});
}

namespace {
// Root canvases fill the reference canvas whatever their own RectTransform says.
bool IsRootCanvasObject(const GameObject& o) {
    auto* c = o.GetComponent<Canvas>();
    return c && c->isRootCanvas();
}

void Resolve(const GameObject& o, Affine2& m, Vec2& size) {
    const GameObject* parent = o.parent();
    // Ends the recursion. An object without a parent also gets the whole reference canvas, even if
    // it has no Canvas.
    if (IsRootCanvasObject(o) || !parent) {
        m = Affine2{};
        size = {kReferenceWidth, kReferenceHeight};
        return;
    }
    Affine2 pm;
    Vec2 ps;
    Resolve(*parent, pm, ps);
    PlaceChild(o, pm, ps, m, size);
}
} // namespace

Vec2 UISize(const GameObject& object) {
    Affine2 m;
    Vec2 s;
    Resolve(object, m, s);
    return s;
}

Affine2 UILocalToCanvas(const GameObject& object) {
    Affine2 m;
    Vec2 s;
    Resolve(object, m, s);
    return m;
}

Vec2 RectTransform::size() const {
    return UISize(gameObject());
}
Affine2 RectTransform::LocalToCanvas() const {
    return UILocalToCanvas(gameObject());
}

void RectTransform::GetCanvasCorners(Vec2 out[4]) const {
    Affine2 m;
    Vec2 s;
    Resolve(gameObject(), m, s);
    out[0] = m.Apply({0, 0});
    out[1] = m.Apply({s.x, 0});
    out[2] = m.Apply({s.x, s.y});
    out[3] = m.Apply({0, s.y});
}

Rect RectTransform::CanvasBounds() const {
    Vec2 c[4];
    GetCanvasCorners(c);
    // Starts from a real corner, not zero, so the bounds don't stretch to the canvas origin.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsCanvasPoint(Vec2 p) const {
    Affine2 m;
    Vec2 s;
    Resolve(gameObject(), m, s);
    // Taking the point into the rectangle's own space keeps the test a plain range check when the
    // widget is turned. Edges count as inside: in a 100 x 50 rectangle, (100, 50) hits and (101,
    // 50) misses.
    Vec2 l = m.Inverse().Apply(p);
    return l.x >= 0 && l.y >= 0 && l.x <= s.x && l.y <= s.y;
}

Vec2 RectTransform::ScreenCenter() const {
    Affine2 m;
    Vec2 s;
    Resolve(gameObject(), m, s);
    auto map = ViewMapping::For(Input::screenWidth(), Input::screenHeight());
    return map.CanvasToScreen(m.Apply({s.x / 2, s.y / 2}));
}

Canvas* RectTransform::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

} // namespace drift
