#pragma once
// Orthographic camera of the portrait view. The view is always 9:16; orthographicSize is half
// of its height in world units, and the camera's object position is the view's centre.
#include "engine/core/Object.h"
#include "engine/gfx/Layout.h"

namespace drift {

class Camera : public Component {
public:
    float orthographicSize = 5;
    Color backgroundColor = Color::Hex(0x1d2433);

    // The first enabled camera of an active object in the loaded scenes.
    static Camera* main();

    void Awake() override;

    // Fits the world rectangle (a level's grid, any size) into playArea, a rectangle of the
    // view in 0..1 units (y up), keeping the world's proportions: the rectangle fills the play
    // area along one axis and is centred along the other. margin is in world units on each side.
    void FitRect(Rect world, Rect playArea = {0, 0, 1, 1}, float margin = 0);

    float viewHeight() const { return orthographicSize * 2; }
    float viewWidth() const { return orthographicSize * 2 * kPortraitAspect; }
    // World to 0..1 view units (y up) and back.
    Vec2 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec2 viewport01) const;
    // World to screen pixels (y up, like touches) in the current window, and back.
    Vec2 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec2 screen) const;
};

} // namespace drift
