/*
 * Picks the active camera, frames a world rectangle, and converts points between world, view and
 * screen, with the 0..1 view as the middle step between the other two.
 */
#include "engine/gfx/Camera.h"

#include "engine/core/Input.h"

#include <algorithm>

namespace drift {

Camera* Camera::main() {
    for (Camera* c : FindObjectsOfType<Camera>())
        if (c->enabled()) return c;
    return nullptr;
}

void Camera::Awake() {}

void Camera::FitRect(Rect world, Rect playArea, float margin) {
    float ww = std::max(1e-3f, world.width + 2 * margin);
    float wh = std::max(1e-3f, world.height + 2 * margin);
    float pw = std::max(1e-3f, playArea.width), ph = std::max(1e-3f, playArea.height);
    // Takes the larger height of the two axes so both fit. A 9 by 8 world in the full view needs
    // 16 for its width and 8 for its height, giving a size of 8.
    float viewH = std::max(ww / (pw * kPortraitAspect), wh / ph);
    orthographicSize = viewH / 2;
    float viewW = viewH * kPortraitAspect;
    Vec2 c = world.center();
    Vec2 pc = playArea.center();
    Vec3 p = transform().position();
    // Shifts the camera opposite to the play area's offset: a centre at y 0.6 with height 16 puts
    // it 1.6 units below the world's centre.
    transform().SetPosition({c.x - (pc.x - 0.5f) * viewW, c.y - (pc.y - 0.5f) * viewH, p.z});
}

Vec2 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 c = transform().position();
    return {(world.x - c.x) / viewWidth() + 0.5f, (world.y - c.y) / viewHeight() + 0.5f};
}

Vec3 Camera::ViewportToWorldPoint(Vec2 v) const {
    Vec3 c = transform().position();
    // Depth is dropped, so the result lies at z 0.
    return {c.x + (v.x - 0.5f) * viewWidth(), c.y + (v.y - 0.5f) * viewHeight(), 0};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    auto m = ViewMapping::For(Input::screenWidth(), Input::screenHeight());
    return m.ViewportToScreen(WorldToViewportPoint(world));
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    auto m = ViewMapping::For(Input::screenWidth(), Input::screenHeight());
    return ViewportToWorldPoint(m.ScreenToViewport(screen));
}

} // namespace drift
