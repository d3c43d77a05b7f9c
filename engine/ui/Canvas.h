#pragma once
// A UI canvas: the root of a tree of widgets laid out on the 1080 x 1920 reference canvas and
// letterboxed into the window with the rest of the view. Canvases draw over the world by
// sortingOrder (higher in front; equal orders by hierarchy order); a negative order draws behind
// the world's sprites. A canvas inside another canvas draws in place within its parent.
#include "engine/core/Object.h"

namespace drift {

class Canvas : public Component {
public:
    int sortingOrder = 0;

    // Above every other root canvas, and last among its siblings.
    void BringToFront();
    bool isRootCanvas() const;

    void Awake() override;

    // Root canvases that are active, back to front.
    static std::vector<Canvas*> RootCanvasesInDrawOrder();
};

} // namespace drift
