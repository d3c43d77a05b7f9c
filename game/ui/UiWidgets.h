#pragma once
// The small set of helpers every screen lays itself out with, on the 1080 x 1920 reference
// canvas (y up), in the art's style: round orange icon buttons with a caption, cream panels, dark
// ink text on light panels and white bold text on colour. Pictures come from assets/art/ui.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

#include <string>
#include <vector>

namespace UiWidgets {

// The palette of the art.
inline constexpr drift::Color kInk = drift::Color::Hex(0x2D3047);
inline constexpr drift::Color kCream = drift::Color::Hex(0xFFF4DE);
inline constexpr drift::Color kGold = drift::Color::Hex(0xFFC93C);
inline constexpr drift::Color kWhite = drift::Color::White();

// Anchors given as one point of the parent (0..1), the widget's pivot at that point.
struct Place {
    drift::Vec2 anchor{0.5f, 0.5f};
    drift::Vec2 position{};
    drift::Vec2 size{100, 100};
    drift::Vec2 pivot{0.5f, 0.5f};
};

drift::GameObject* Widget(const std::string& name, drift::GameObject* parent, const Place& place);
// A widget that fills its parent.
drift::GameObject* Stretched(const std::string& name, drift::GameObject* parent);
// A root canvas over the whole screen, drawn by its sorting order.
drift::GameObject* RootCanvas(const std::string& name, int order);

// A screen's own object filling the canvas, with the screen on it; inactive until shown.
template <class T> T* ScreenRoot(drift::GameObject& canvas, const std::string& name) {
    drift::GameObject* root = Stretched(name, &canvas);
    root->SetActive(false);
    return root->AddComponent<T>();
}

drift::Image* AddImage(drift::GameObject* object, const std::string& sprite,
                       drift::Color color = kWhite, bool takesTaps = false);
drift::Text* AddText(drift::GameObject* object, const std::string& text, float size,
                     drift::Color color = kWhite, bool bold = true);
// A text widget of its own under parent.
drift::Text* Label(drift::GameObject* parent, const std::string& name, const Place& place,
                   const std::string& text, float size, drift::Color color = kWhite);

drift::Button* MakeButton(drift::GameObject* parent, const std::string& name, const Place& place,
                          const std::string& background);
// A round icon button with its caption under it.
drift::Button* IconButton(drift::GameObject* parent, const std::string& name, drift::Vec2 anchor,
                          drift::Vec2 position, const std::string& icon,
                          const std::string& caption);

// A wide button on one of the 320 x 120 backgrounds (button_primary, button_video ...), as
// tall as the art is for that width, with its caption on the upper face.
drift::Button* WideButton(drift::GameObject* parent, const std::string& name, const Place& place,
                          const std::string& background, const std::string& caption, float fontSize,
                          drift::Text** captionOut = nullptr);
// The same on the video background, with the video icon before the caption: an action paid by
// watching a rewarded video.
drift::Button* VideoButton(drift::GameObject* parent, const std::string& name, const Place& place,
                           const std::string& caption, float fontSize,
                           drift::Text** captionOut = nullptr);

// A popup's frame (the popup art, which takes taps) with its title on the band at the top.
drift::GameObject* PopupFrame(drift::GameObject* parent, const std::string& name,
                              drift::Vec2 size, const std::string& title);

// The three key slots of a strip, left to right.
std::vector<drift::Ref<drift::Image>> KeySlots(drift::GameObject* strip, float slot, float spacing);

// A picture flying from a point of the reference canvas into the middle of `target` (a widget),
// in real time. It flies under the target's parent, so it lands on the target even when that
// moves meanwhile; it is gone on arrival, when `arrived` runs.
void FlyTo(drift::GameObject& target, const std::string& sprite, drift::Vec2 size,
           drift::Vec2 fromCanvas, float seconds, float delay, drift::Callback<void()> arrived);

} // namespace UiWidgets

// Decorations that bob, pulse or turn for ever, on screens in real time (they ignore the game's
// time scale) or on the board in game time (they stop while the game is paused). An ambient one comes to rest at the end of a cycle once the player leaves the game alone, and
// goes on at the next input (game/core/AmbientRest.h); others, like a waiting spinner or a
// tutorial's pointing hand, never rest.
class UiLoopMotion : public drift::Behaviour {
public:
    enum class Kind { Bob, Pulse, Spin };
    Kind kind = Kind::Bob;
    // Bob: up along local y, in the parent's units (reference pixels on a canvas); Pulse: scale
    // fraction; Spin: degrees a second.
    float amount = 18;
    float period = 1.2f;
    bool ambient = false;
    bool realTime = true;

    static UiLoopMotion* Add(drift::GameObject* object, Kind kind, float amount, float period,
                             bool ambient = false);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool resting() const { return resting_; }

private:
    void Apply();

    bool hasRest_ = false; // the pose the motion starts from and comes back to
    drift::Vec3 restPosition_, restScale_;
    float phase_ = 0; // of a cycle, 0..1
    bool resting_ = false;
};

// The pressed look of a full-screen button, shown on a graphic of its own: a full-screen
// button cannot shrink without the whole screen moving.
class UiPressTint : public drift::Behaviour {
public:
    drift::Ref<drift::Button> button;
    drift::Ref<drift::Graphic> graphic;
    drift::Color normal = drift::Color::White();

    void LateUpdate() override;
};
