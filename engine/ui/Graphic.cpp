/*
 * Builds tweens that read a widget's field through one lambda and write it through another, both
 * holding the widget's raw this pointer.
 */
#include "engine/ui/Graphic.h"

namespace drift {

Tween Graphic::Fade(float endAlpha, float duration) {
    return Tweens::Float(
        *this, [this] { return color.a; }, [this](float v) { color.a = v; }, endAlpha, duration);
}

Tween Graphic::ColorTo(Color end, float duration) {
    return Tweens::Colour(
        *this, [this] { return color; }, [this](Color c) { color = c; }, end, duration);
}

Tween Image::FillTo(float end, float duration) {
    // Writes through SetFillAmount, so an end of 1.5 stores at most 1.
    return Tweens::Float(
        *this, [this] { return fillAmount; }, [this](float v) { SetFillAmount(v); }, end, duration);
}

} // namespace drift
