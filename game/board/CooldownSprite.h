#pragma once
// A small bar that faces the camera: on the flat board it stays upright on screen whatever its
// parent turns to. SetValue fills it from 0 to 1.
#include "engine/core/Object.h"

namespace drift {
class Camera;
class SpriteRenderer;
} // namespace drift

class CooldownSprite : public drift::Behaviour {
public:
    drift::Ref<drift::SpriteRenderer> cooldownBar, background;

    // The bar's size becomes (percent clamped to 0..1, 1).
    void SetValue(float percent);

    void Start() override;
    void Update() override;

private:
    drift::Ref<drift::Camera> camera_; // the game's main camera, taken when first active
};
