#pragma once
// How the desktop program starts the game: the build list, the main scene, and the headless
// autoplay of the shipped levels.
#include <string>

namespace drift {
class Engine;
}
namespace drift::platform {
struct Services;
}

namespace drift::game {

struct GameOptions {
    bool headless = false;
    int startLevel = 0;    // --level N: start level N (1-based) at once instead of the lobby
    bool autoplay = false; // --autoplay: play levels from the hint table and report
    int firstLevel = 1;    // --levels A-B
    int lastLevel = -1;    // -1: up to the last level of the build list
    // --losses N, --resets N: before its winning play, autoplay starts each level and resets
    // it N times, and starts it and loses it N times (for the events report).
    int autoplayResets = 0;
    int autoplayLosses = 0;
    bool debugOverlays = false; // --debug: frame rate and the on-screen log
    // --splash S: how long the start overlay fills its bar before it fades; 0 leaves it out.
    float startOverlaySeconds = 5;
};

// Hands the game its outside services (which must outlive the engine), sets the build list
// (main scene, then one scene per level file) and loads the main scene.
void Install(Engine& engine, const GameOptions& options, platform::Services& services);

// Plays the chosen levels through the real game with the hint table's moves, prints a line per
// level and "N passed, M failed", and returns the process exit code.
int RunAutoplay(Engine& engine, const GameOptions& options);

} // namespace drift::game
