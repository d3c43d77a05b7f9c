#pragma once
// Widgets that draw: images (a sprite or a plain colour, optionally partly filled) and text.
#include "engine/core/Object.h"
#include "engine/core/Tween.h"
#include "engine/gfx/DrawList.h"

#include <string>

namespace drift {

class Graphic : public Component {
public:
    Color color = Color::White();
    // Whether taps hit this widget (and so reach the buttons and scroll views above it).
    bool raycastTarget = true;

    // Tween helpers: alpha or colour over time.
    Tween Fade(float endAlpha, float duration);
    Tween ColorTo(Color end, float duration);
};

enum class ImageType { Simple, Filled };

class Image : public Graphic {
public:
    std::string sprite; // asset path, as SpriteRenderer's; empty draws a plain rectangle
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 bottom, 1 top.
    // Radial360: the start angle, 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1; // 0..1, only for ImageType::Filled
    bool fillClockwise = true;
    bool preserveAspect = false;

    void SetFillAmount(float v) { fillAmount = Clamp01(v); }
    Tween FillTo(float end, float duration);
};

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 48; // reference-canvas pixels
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = true; // wrap at the rectangle's width

    void SetText(std::string t) { text = std::move(t); }
};

} // namespace drift
