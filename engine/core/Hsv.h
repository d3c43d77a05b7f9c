#pragma once
// Hue, saturation and value, each 0..1, to and from a colour's red, green and blue.
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace drift {

struct Hsv {
    float h = 0, s = 0, v = 0;
};

inline Hsv RGBToHSV(Color c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    const float d = hi - lo;
    Hsv out{0, hi > 0 ? d / hi : 0, hi};
    if (d <= 0) return out;
    float h = hi == c.r ? (c.g - c.b) / d : hi == c.g ? 2 + (c.b - c.r) / d : 4 + (c.r - c.g) / d;
    h /= 6;
    out.h = h < 0 ? h + 1 : h;
    return out;
}

// Values outside 0..1 are clamped (a hue of exactly 1 is red again), so the result is always
// a colour that can be drawn.
inline Color HSVToRGB(float h, float s, float v, float alpha = 1) {
    h = Clamp01(h);
    s = Clamp01(s);
    v = Clamp01(v);
    const float sector = (h >= 1 ? 0 : h) * 6;
    const int i = static_cast<int>(std::floor(sector));
    const float f = sector - static_cast<float>(i);
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0:
        return {v, t, p, alpha};
    case 1:
        return {q, v, p, alpha};
    case 2:
        return {p, v, t, alpha};
    case 3:
        return {p, q, v, alpha};
    case 4:
        return {t, p, v, alpha};
    default:
        return {v, p, q, alpha};
    }
}

} // namespace drift
