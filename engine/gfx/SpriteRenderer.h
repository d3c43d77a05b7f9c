#pragma once
// A sprite drawn in the world at its object's position, rotation and scale.
#include "engine/core/Object.h"
#include "engine/core/Tween.h"

#include <string>

namespace drift {

class SpriteRenderer : public Component {
public:
    // Asset path under the asset root, e.g. "art/wall.svg"; without an extension ".svg" and then
    // ".png" are tried. Empty draws nothing.
    std::string sprite;
    Color color = Color::White(); // tint; its alpha multiplies with opacity
    float opacity = 1;
    int sortingOrder = 0;
    Vec2 size{1, 1}; // world units at scale 1
    bool flipX = false, flipY = false;

    void Awake() override;

    // Fades the opacity over time (a tween owned by this sprite).
    Tween Fade(float endOpacity, float duration);
};

} // namespace drift
