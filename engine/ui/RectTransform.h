#pragma once
// Anchored layout on the 1080 x 1920 reference canvas (y up).
//
// A rectangle is placed inside its parent's: anchorMin/anchorMax (0..1 of the parent) give the
// anchor box, sizeDelta is added to its size, and the pivot (0..1 of this rectangle) sits at the
// anchor point (the anchor box at the pivot's fractions) plus the anchored position. The anchored
// position is the object's local position (x, y), so moving tweens move widgets; the object's
// local rotation (z) and scale turn and scale the widget and its children around the pivot.
// An object under a canvas without a RectTransform takes its parent's rectangle.
#include "engine/core/Object.h"
#include "engine/gfx/Layout.h"

namespace drift {

class Canvas;

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);

    // Presets used by screens.
    void StretchToParent(); // anchors 0..1, size delta 0, centred
    void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min, anchorMax = max; }
    void SetSize(Vec2 size) { sizeDelta = size; } // with equal anchors the rectangle's size

    // This rectangle in its own space: origin at its lower-left corner, unrotated.
    Vec2 size() const;
    // Local rectangle space to reference-canvas space, through every parent.
    Affine2 LocalToCanvas() const;
    // The four corners in canvas space (lower-left, lower-right, upper-right, upper-left).
    void GetCanvasCorners(Vec2 out[4]) const;
    // Axis-aligned bounds in canvas space.
    Rect CanvasBounds() const;
    // Whether a canvas point lies inside the (possibly turned) rectangle.
    bool ContainsCanvasPoint(Vec2 canvasPoint) const;
    // Centre in screen pixels (y up) in the current window; handy to tap a widget in tests.
    Vec2 ScreenCenter() const;

    Canvas* canvas() const; // nearest canvas above (or on) this object
};

// Size and placement of any object under a canvas: its RectTransform's, or its parent's rectangle.
Vec2 UISize(const GameObject& object);
Affine2 UILocalToCanvas(const GameObject& object);

} // namespace drift
