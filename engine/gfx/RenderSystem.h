#pragma once
// Builds each frame's draw list: canvases with a negative sorting order (backgrounds), then the
// world's sprites through the main camera (by sorting order, then creation order), then the
// other canvases by sorting order. Headless runs have no backend and skip it. A list equal to
// the one drawn last is not drawn again (a resting screen costs no drawing), unless the backend
// lost what it showed.
#include "engine/core/Engine.h"
#include "engine/gfx/DrawList.h"
#include "engine/gfx/Layout.h"

#include <memory>

namespace drift {

class RenderSystem : public EngineSystem {
public:
    // The running engine's render system, installed with the UI and audio systems if missing.
    static RenderSystem& Get();

    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend* backend() const { return backend_.get(); }

    // Window size in pixels used when there is no backend (tests); also sets Input's screen size.
    void SetOutputSize(int width, int height);
    ViewMapping mapping() const;

    // Builds the list for the current objects without drawing it.
    DrawList Build();
    const DrawList& lastFrame() const { return last_; }
    // Draw lists are built headless too when set (tests that read lastFrame()).
    bool buildWithoutBackend = false;
    // Frame overlays (--debug): touch points and hit rectangles of buttons.
    bool debugOverlays = false;
    // Off while the window is minimised: nothing is built or drawn.
    bool drawing = true;
    // Draws every frame even when nothing changed (benchmarks of drawing).
    bool redrawUnchanged = false;
    // Frames handed to the backend so far.
    long framesDrawn() const { return framesDrawn_; }

    void OnFrameStart() override;
    void OnRender() override;

private:
    std::unique_ptr<RenderBackend> backend_;
    int width_ = 540, height_ = 960;
    DrawList last_;
    long framesDrawn_ = 0;
};

// Installs the render, UI event and audio systems on the engine when they are missing.
void InstallPresentation(Engine& engine);

} // namespace drift
