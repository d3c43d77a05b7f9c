#pragma once
// Walks a canvas's widget tree in drawing order (parents before children, children in sibling
// order), giving each active object its local-to-canvas transform and rectangle size. Shared by
// the renderer and the tap hit test so both agree on where a widget is.
#include "engine/core/Object.h"
#include "engine/gfx/Layout.h"

#include <functional>

namespace drift {

class Canvas;

using UIVisitor = std::function<void(GameObject& object, const Affine2& localToCanvas, Vec2 size)>;
void VisitCanvas(Canvas& canvas, const UIVisitor& visit);

// Placement of a child inside a parent rectangle (the anchored-layout rule).
void PlaceChild(const GameObject& child, const Affine2& parentToCanvas, Vec2 parentSize,
                Affine2& outToCanvas, Vec2& outSize);

} // namespace drift
