#pragma once
// Routes the touch queue to the UI: each finger's press goes to the front-most widget under it
// that takes taps; a button there is pressed, and released over it, clicked; a press that moves
// beyond a scroll view's drag threshold becomes that scroll view's drag instead.
// Fingers from the keyboard's swipes (fingerId >= kSyntheticFingerBase) never reach the UI.
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/gfx/Layout.h"

#include <map>

namespace drift {

class Button;
class ScrollSnap;
class Graphic;

constexpr int kSyntheticFingerBase = 1000;

class UIEventSystem : public EngineSystem {
public:
    static UIEventSystem& Get();

    // The front-most widget taking taps at a screen point (pixels, y up), or null.
    Graphic* Raycast(Vec2 screenPoint) const;
    bool IsPointerOverUI(Vec2 screenPoint) const { return Raycast(screenPoint) != nullptr; }
    // True while a finger that began on the UI is down: the game can ignore it as a swipe.
    bool IsFingerOnUI(int fingerId) const;

    void OnInput() override;

private:
    struct Pointer {
        Ref<Button> button;
        Ref<ScrollSnap> scroll;
        Vec2 startCanvas;
        bool dragging = false;
        bool onUI = false;
    };
    std::map<int, Pointer> pointers_;
};

} // namespace drift
