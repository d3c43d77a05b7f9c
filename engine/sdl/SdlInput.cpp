/*
 * Translates SDL events into the engine's queued touches, scrolls and keys. Handle is fed one
 * event at a time and returns whether it used it. Mouse and finger positions go through the sizes
 * last given to SetWindowSize, so those must follow every resize or touches land in the wrong
 * place. Quit, fullscreen and screenshot requests are only recorded in members, while focus
 * changes go straight to the engine's pause.
 */
#include "engine/sdl/SdlInput.h"

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <utility>

namespace drift::sdl {

// Clamping to 1 keeps MouseToPixels from dividing by zero when a window reports no size.
void SdlInput::SetWindowSize(int lw, int lh, int pw, int ph) {
    logicalW_ = std::max(1, lw);
    logicalH_ = std::max(1, lh);
    pixelW_ = std::max(1, pw);
    pixelH_ = std::max(1, ph);
}

// SDL counts y down from the top, the engine up from the bottom. With a 540 x 960 window of 1080 x
// 1920 pixels, a click at (100, 200) becomes (200, 1520).
Vec2 SdlInput::MouseToPixels(int x, int y) const {
    float sx = static_cast<float>(pixelW_) / logicalW_,
          sy = static_cast<float>(pixelH_) / logicalH_;
    return {x * sx, pixelH_ - y * sy};
}

// SDL gives finger positions as fractions of the window, so only the pixel size matters: (0.5,
// 0.25) on 1080 x 1920 becomes (540, 1440).
Vec2 SdlInput::FingerToPixels(float nx, float ny) const {
    return {nx * pixelW_, (1 - ny) * pixelH_};
}

// Maps SDL's arbitrary finger ids to small numbers. Only a finger going down creates an entry; for
// moves and lifts, -1 marks a finger whose start was not seen.
int SdlInput::FingerId(SDL_FingerID id, bool create) {
    if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
    if (!create) return -1;
    return fingers_[id] = nextFinger_++;
}

float SdlInput::swipeLength() const {
    // Well past the swipe detector's 100-pixel range, whatever the window size.
    return std::max(160.0f, 0.25f * std::min(pixelW_, pixelH_));
}

void SdlInput::StartSwipe(Key key) {
    Vec2 from{pixelW_ / 2.0f, pixelH_ / 2.0f};
    float d = swipeLength();
    Vec2 delta = key == Key::Left    ? Vec2{-d, 0}
                 : key == Key::Right ? Vec2{d, 0}
                 : key == Key::Up    ? Vec2{0, d}
                                     : Vec2{0, -d};
    // A finger of its own: the UI ignores it, and the engine hands its three steps to three
    // frames in order, as a real quick drag would arrive.
    int finger = kSyntheticFingerBase + (nextSwipeFinger_++ % 64);
    Input::QueueTouch(finger, from, TouchPhase::Began);
    Input::QueueTouch(finger, from + delta, TouchPhase::Moved);
    Input::QueueTouch(finger, from + delta, TouchPhase::Ended);
}

bool SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        quit_ = true;
        return true;
    case SDL_MOUSEBUTTONDOWN:
        // SDL also reports touches as mouse events; they are dropped here and below, since the
        // finger events already carry them and each touch would count twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
        mouseDown_ = true;
        Input::QueueTouch(0, MouseToPixels(e.button.x, e.button.y), TouchPhase::Began);
        return true;
    case SDL_MOUSEMOTION:
        // Moves count only while the left button is held, so hovering never produces a touch
        // without a beginning.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return false;
        Input::QueueTouch(0, MouseToPixels(e.motion.x, e.motion.y), TouchPhase::Moved);
        return true;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
            !mouseDown_)
            return false;
        mouseDown_ = false;
        Input::QueueTouch(0, MouseToPixels(e.button.x, e.button.y), TouchPhase::Ended);
        return true;
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
        // A flipped wheel reports its values with the opposite sign; this turns them back, so a
        // flipped y of -1 is queued as 1.
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        Input::QueueScroll(
            {flip * static_cast<float>(e.wheel.x), flip * static_cast<float>(e.wheel.y)});
        return true;
    }
    case SDL_FINGERDOWN:
        Input::QueueTouch(FingerId(e.tfinger.fingerId, true),
                          FingerToPixels(e.tfinger.x, e.tfinger.y), TouchPhase::Began);
        return true;
    case SDL_FINGERMOTION: {
        int id = FingerId(e.tfinger.fingerId, false);
        if (id < 0) return false;
        Input::QueueTouch(id, FingerToPixels(e.tfinger.x, e.tfinger.y), TouchPhase::Moved);
        return true;
    }
    case SDL_FINGERUP: {
        int id = FingerId(e.tfinger.fingerId, false);
        if (id < 0) return false;
        Input::QueueTouch(id, FingerToPixels(e.tfinger.x, e.tfinger.y), TouchPhase::Ended);
        // The entry goes only after its id was used for the Ended touch. Once no finger is left,
        // numbering restarts at 1, as 0 belongs to the mouse.
        fingers_.erase(e.tfinger.fingerId);
        if (fingers_.empty()) nextFinger_ = 1;
        return true;
    }
    case SDL_KEYDOWN: {
        // Holding a key down makes SDL repeat it; only the first press counts, so one press gives
        // one swipe.
        if (e.key.repeat) return false;
        SDL_Keycode k = e.key.keysym.sym;
        // Direction keys are queued twice over, as a key and as a drag, so code listening for
        // either one reacts.
        auto swipe = [&](Key key) {
            Input::QueueKey(key);
            StartSwipe(key);
            return true;
        };
        switch (k) {
        case SDLK_LEFT:
        case SDLK_a:
            return swipe(Key::Left);
        case SDLK_RIGHT:
        case SDLK_d:
            return swipe(Key::Right);
        case SDLK_UP:
        case SDLK_w:
            return swipe(Key::Up);
        case SDLK_DOWN:
        case SDLK_s:
            return swipe(Key::Down);
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            Input::QueueKey(Key::Back);
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            Input::QueueKey(Key::Enter);
            return true;
        case SDLK_SPACE:
            Input::QueueKey(Key::Space);
            return true;
        case SDLK_F1:
            Input::QueueKey(Key::F1);
            return true;
        case SDLK_F2:
            Input::QueueKey(Key::F2);
            return true;
        case SDLK_F3:
            Input::QueueKey(Key::F3);
            return true;
        case SDLK_F11:
            Input::QueueKey(Key::F11);
            fullscreenToggle_ = true;
            return true;
        case SDLK_F12:
            screenshot_ = true;
            return true;
        default:
            return false;
        }
    }
    case SDL_WINDOWEVENT:
        // Window events can arrive while no engine exists, and then there is nothing to pause.
        if (!Engine::Exists()) return false;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            Engine::Get().SetApplicationPaused(true);
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            Engine::Get().SetApplicationPaused(false);
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

} // namespace drift::sdl
