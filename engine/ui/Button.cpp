/*
 * Keeps a button's pressed state, picks its tint from that state and runs its click handlers. It
 * also builds the dimmed backdrop, which is an image and a button on one object.
 */
#include "engine/ui/Button.h"

#include "engine/core/Log.h"
#include "engine/gfx/RenderSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace drift {

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    InstallPresentation(Engine::Get());
}

void Button::OnDisable() {
    pressed_ = false;
}

void Button::SetPressed(bool pressed) {
    // A press while not interactable is stored as false, so a later release finds nothing pressed.
    pressed_ = pressed && interactable;
}

Color Button::currentTint() const {
    // Tested before pressed_, which can still be true if interactable was turned off mid-press.
    if (!interactable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

bool Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    try {
        onClick.Invoke();
    } catch (const std::exception& e) {
        // A throwing handler is logged and still counts as a click, so true is returned.
        Log::Error("A click handler of '{}' threw: {}", gameObject().name(), e.what());
    }
    return true;
}

Button* CreateDimmedBackground(GameObject& parent, float alpha, const std::string& name) {
    GameObject* bg = GameObject::Create(name, &parent);
    bg->transform().SetAsFirstSibling();
    bg->AddComponent<RectTransform>()->StretchToParent();
    auto* img = bg->AddComponent<Image>();
    img->color = Color{0, 0, 0, alpha};
    auto* button = bg->AddComponent<Button>();
    button->targetGraphic = img;
    // The dim stays as it is when pressed.
    button->pressedColor = button->normalColor;
    button->pressedScale = 1;
    return button;
}

} // namespace drift
