#pragma once
// The desktop program's frame loop: a resizable, high-DPI portrait window (540 x 960 at start),
// SDL_mixer audio, the input mapping, vsync with a cap at the target frame rate, F11 fullscreen,
// and the application pause on focus loss or minimising. Headless runs step the same engine with
// no window and silent audio; a screenshot run renders offscreen and writes the last frame.
#include <string>

namespace drift {
class Engine;
}

namespace drift::sdl {

struct DesktopOptions {
    bool headless = false;
    long frames = -1;       // stop after this many frames; -1 runs until the game quits
    std::string screenshot; // write the last frame here as PNG (offscreen when headless)
    bool debug = false;     // overlays, and a log line for every touch the engine sees
    int width = 540, height = 960;
    std::string title = "Drift";
};

// Installs the presentation systems and the devices, runs frames until the end, and returns the
// process exit code (non-zero when a requested screenshot could not be written).
int RunDesktop(Engine& engine, const DesktopOptions& options);

} // namespace drift::sdl
