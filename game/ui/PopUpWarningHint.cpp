/*
 * Builds the hint notice and handles its closing. The button, the background and the back press
 * all end in Hide, so each closes it in the same way and with the same sound.
 */
#include "game/ui/PopUpWarningHint.h"

#include "game/ui/UiSound.h"
#include "game/ui/UiWidgets.h"

void PopUpWarningHint::Awake() {
    // The override replaces the base class's Awake, so that one has to be called here for its own
    // setup to run.
    UICanvasPopup::Awake();
    if (btnClose) btnClose->onClick.AddListener(this, &PopUpWarningHint::Hide);
}

void PopUpWarningHint::Hide() {
    // A call while the notice is hidden stops here, so it plays no sound.
    if (!isShow) return;
    Show(false, true);
    UiSound::Button();
}

PopUpWarningHint* PopUpWarningHint::Build(drift::GameObject& canvas) {
    using namespace UiWidgets;
    auto* popup = ScreenRoot<PopUpWarningHint>(canvas, "PopUpWarningHint");
    drift::GameObject* root = &popup->gameObject();
    popup->btnBG = drift::CreateDimmedBackground(*root, 0.6f, "BG");
    drift::GameObject* panel = Widget("Panel", root, {{0.5f, 0.5f}, {0, 40}, {800, 760}});
    // The art is stretched to the panel's 800 by 760 instead of keeping its own proportions.
    AddImage(panel, "art/ui/panel.svg", kWhite, true)->preserveAspect = false;
    AddImage(Widget("Icon", panel, {{0.5f, 1}, {0, -150}, {180, 180}}), "art/ui/hint.svg");
    Label(panel, "Title", {{0.5f, 1}, {0, -300}, {700, 100}}, "HINT ON", 76, kInk);
    Label(panel, "Text", {{0.5f, 1}, {0, -440}, {700, 170}},
          "Follow the arrow beside your character: it shows the next swipe.", 46, kInk)
        ->bold = false;
    drift::Button* close = MakeButton(panel, "BtnClose", {{0.5f, 0}, {0, 110}, {360, 130}},
                                      "art/ui/button_primary.svg");
    Label(&close->gameObject(), "Text", {{0.5f, 0.5f}, {0, 8}, {340, 100}}, "GOT IT", 60, kWhite);
    popup->btnClose = close;
    return popup;
}
