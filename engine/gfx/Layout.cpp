/*
 * Fits the portrait content into a window and converts points between window pixels, the reference
 * canvas and the normalised view, then supplies the affine maths for the UI tree. ViewMapping::For
 * derives the viewport and scale from one window size and the four conversions only read them, so
 * a new size needs a new mapping.
 */
#include "engine/gfx/Layout.h"

#include <algorithm>
#include <cmath>

namespace drift {

// A 1000 x 1000 window at 9:16 is too wide: the width becomes round(562.5) = 563 and x becomes
// floor(218.5) = 218, so the odd pixel goes to the right bar.
Rect Letterbox(int windowWidth, int windowHeight, float aspect) {
    float w = static_cast<float>(std::max(1, windowWidth));
    float h = static_cast<float>(std::max(1, windowHeight));
    float cw = w, ch = h;
    if (w / h > aspect)
        cw = std::round(h * aspect); // too wide: bars left and right
    else
        ch = std::round(w / aspect); // too tall: bars above and below
    // In a very narrow or flat window the rounded side can reach 0; ScreenToViewport divides by
    // both sides.
    cw = std::max(1.0f, cw);
    ch = std::max(1.0f, ch);
    return {std::floor((w - cw) / 2), std::floor((h - ch) / 2), cw, ch};
}

ViewMapping ViewMapping::For(int windowWidth, int windowHeight) {
    ViewMapping m;
    m.viewport = Letterbox(windowWidth, windowHeight);
    // Rounding the letterbox to whole pixels bends its aspect a hair; the canvas must still fit.
    m.scale = std::min(m.viewport.width / kReferenceWidth, m.viewport.height / kReferenceHeight);
    return m;
}

Vec2 ViewMapping::ScreenToCanvas(Vec2 s) const {
    return {(s.x - viewport.x) / scale, (s.y - viewport.y) / scale};
}
Vec2 ViewMapping::CanvasToScreen(Vec2 c) const {
    return {viewport.x + c.x * scale, viewport.y + c.y * scale};
}
Vec2 ViewMapping::ViewportToScreen(Vec2 v) const {
    return {viewport.x + v.x * viewport.width, viewport.y + v.y * viewport.height};
}
Vec2 ViewMapping::ScreenToViewport(Vec2 s) const {
    return {(s.x - viewport.x) / viewport.width, (s.y - viewport.y) / viewport.height};
}

Affine2 Affine2::Rotate(float degrees) {
    float r = degrees * kDeg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {c, s, -s, c, 0, 0};
}

Affine2 Affine2::operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2 Affine2::Inverse() const {
    float det = a * d - b * c;
    // A transform flattened to no area has no inverse; the all-zero result sends every point to
    // (0, 0) instead of dividing by almost nothing.
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

float Affine2::RotationDegrees() const {
    return std::atan2(b, a) * kRad2Deg;
}

// A mirror shows up as a negative y scale, since x is a length: Scale({-1, 1}) gives (1, -1), with
// RotationDegrees giving the matching 180.
Vec2 Affine2::AxisScale() const {
    float sx = std::sqrt(a * a + b * b);
    float det = a * d - b * c;
    float sy = sx > 1e-12f ? det / sx : std::sqrt(c * c + d * d);
    return {sx, sy};
}

} // namespace drift
