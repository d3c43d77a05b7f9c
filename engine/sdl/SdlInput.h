#pragma once
// Turns SDL's events into the engine's input: touches in drawable pixels with the origin at the
// bottom left, the left mouse button as finger 0, arrow keys and WASD as quick drags of a
// synthetic finger (so the game's swipe detector sees them as swipes) plus their key, the mouse
// wheel as notches (y away from the player positive), Escape (and Android's back) as Key::Back.
// Window focus and minimising become the application pause.
#include "engine/core/Input.h"

#include <SDL.h>

#include <map>
#include <utility>

namespace drift::sdl {

class SdlInput {
public:
    // What the mapper needs to know about the window: its logical size (mouse coordinates) and
    // drawable size (pixels of the frame). They differ on high-DPI screens.
    void SetWindowSize(int logicalWidth, int logicalHeight, int pixelWidth, int pixelHeight);

    // Returns true when the event was used.
    bool Handle(const SDL_Event& event);

    bool fullscreenToggleRequested() { return std::exchange(fullscreenToggle_, false); }
    // F12: the player asked for a picture of the screen.
    bool screenshotRequested() { return std::exchange(screenshot_, false); }
    bool quitRequested() const { return quit_; }
    // Length of a keyboard swipe in pixels.
    float swipeLength() const;

private:
    Vec2 MouseToPixels(int x, int y) const;
    Vec2 FingerToPixels(float nx, float ny) const;
    int FingerId(SDL_FingerID id, bool create);
    void StartSwipe(Key key);

    int logicalW_ = 540, logicalH_ = 960, pixelW_ = 540, pixelH_ = 960;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 1;
    int nextSwipeFinger_ = 0;
    bool fullscreenToggle_ = false;
    bool screenshot_ = false;
    bool quit_ = false;
};

} // namespace drift::sdl
