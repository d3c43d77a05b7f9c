#pragma once
// The maths of the portrait view: the 9:16 content letterboxed into any window, the 1080 x 1920
// reference canvas scaled into it, and 2D affine transforms for the UI tree.
#include "engine/core/Math.h"

namespace drift {

// An axis-aligned rectangle; x, y is the lower-left corner in y-up spaces.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

constexpr float kReferenceWidth = 1080;
constexpr float kReferenceHeight = 1920;
constexpr float kPortraitAspect = 9.0f / 16.0f; // width / height

// The largest rectangle of the given aspect (width / height) centred in a window of
// windowWidth x windowHeight pixels, on whole pixels. The bars around it stay empty.
Rect Letterbox(int windowWidth, int windowHeight, float aspect = kPortraitAspect);

// Maps between window pixels (y up, origin bottom-left, as Input reports touches) and the
// reference canvas (1080 x 1920, y up) inside the letterboxed content.
struct ViewMapping {
    Rect viewport;   // in window pixels, y up
    float scale = 1; // window pixels per reference unit

    static ViewMapping For(int windowWidth, int windowHeight);
    Vec2 ScreenToCanvas(Vec2 screen) const;
    Vec2 CanvasToScreen(Vec2 canvas) const;
    // Normalised view (0..1 over the letterboxed content) to screen pixels and back.
    Vec2 ViewportToScreen(Vec2 viewport01) const;
    Vec2 ScreenToViewport(Vec2 screen) const;
};

// p' = (a c) p + (tx)
//      (b d)     (ty)
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2 Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2 Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Counter-clockwise in degrees, as the transform's z angle turns.
    static Affine2 Rotate(float degrees);
    Affine2 operator*(const Affine2& o) const; // this after o
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2 Inverse() const;
    // Decomposition used to draw a quad: the rotation in degrees and the axis scales.
    float RotationDegrees() const;
    Vec2 AxisScale() const;
};

} // namespace drift
