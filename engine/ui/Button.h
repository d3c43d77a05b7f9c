#pragma once
// A tappable widget. A tap that begins and ends on the button (without turning into a drag of a
// scroll view) runs onClick. A button that is not interactable swallows taps, looks dimmed and
// runs nothing. While pressed it shows its pressed look: its graphic tinted by pressedColor and
// scaled by pressedScale.
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace drift {

class Graphic;
class Image;

class Button : public Component {
public:
    bool interactable = true;
    Event<> onClick;
    Ref<Graphic> targetGraphic; // defaults to the Graphic on the same object
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.55f};
    float pressedScale = 0.94f;

    bool isPressed() const { return pressed_; }
    // The tint the look applies now (normal, pressed or disabled).
    Color currentTint() const;
    // Runs onClick as a tap would (when interactable); for keyboard shortcuts and tests.
    bool Click();

    void Awake() override;
    void OnDisable() override;

    // Called by the UI event system.
    void SetPressed(bool pressed);

private:
    bool pressed_ = false;
};

// A full-screen dimmed background behind a popup: a black image at the given alpha, stretched over
// its parent (a full-screen canvas or screen), first among the parent's children so the popup's own
// widgets are in front. Its button closes the popup when the popup wires onClick.
Button* CreateDimmedBackground(GameObject& parent, float alpha = 0.7f,
                               const std::string& name = "BG");

} // namespace drift
