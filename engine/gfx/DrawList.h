#pragma once
// What one frame draws, in order, in target pixels (y down, origin top-left, as a renderer
// wants them). The render system builds it from the cameras, sprites and canvases; a backend
// (SDL, or none when headless) turns it into pixels.
#include "engine/core/Math.h"
#include "engine/gfx/Layout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace drift {

enum class FillMethod { Horizontal, Vertical, Radial360 };

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct DrawItem {
    enum class Kind { Sprite, Rect, Text };
    Kind kind = Kind::Sprite;
    std::string texture; // asset path (sprites) or empty
    // A live picture's revision (Pictures.h): new pixels under the same name draw again.
    std::uint64_t revision = 0;
    Vec2 center;         // target pixels, y down
    Vec2 size;           // target pixels before rotation
    float angle = 0;     // degrees, clockwise on screen
    Color color = Color::White();
    bool flipX = false, flipY = false;
    // Sprites: where the image starts inside the rectangle, in images (0..1 each way, u right,
    // v down); the picture wraps around, so a belt scrolls by moving this.
    Vec2 uvOffset;
    // Partial images.
    bool filled = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    // Text.
    std::string text;
    float fontSize = 0; // target pixels
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;

    bool operator==(const DrawItem&) const = default;
};

struct DrawList {
    int targetWidth = 0, targetHeight = 0;
    Color clearColor = Color::Black();
    Rect viewport; // letterboxed content, target pixels, y down (x, y = top-left)
    std::vector<DrawItem> items;

    // Two equal lists draw the same pixels.
    bool operator==(const DrawList&) const = default;
};

// A renderer that can draw a list. Implemented on SDL in the desktop front end.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Drawable size in pixels (high-DPI windows are larger than their logical size).
    virtual void OutputSize(int& width, int& height) = 0;
    virtual void Render(const DrawList& list) = 0;
    // Native size of a sprite's image in pixels, or (0, 0) when it cannot be loaded.
    virtual Vec2 TextureSize(const std::string& texture) { return {}; }
    // True when the next list must be drawn even if it equals the last one drawn (what was
    // shown is gone, or a picture of the frame is wanted).
    virtual bool NeedsRedraw() const { return false; }
};

} // namespace drift
