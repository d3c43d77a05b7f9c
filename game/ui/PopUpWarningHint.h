#pragma once
// The notice shown when a level opens with its hint on: follow the arrows. It closes with its
// button, its dimmed background or Escape.
#include "engine/ui/Button.h"
#include "game/ui/UICanvasPopup.h"

class PopUpWarningHint : public UICanvasPopup {
public:
    // Lays the notice out under the popups' canvas, hidden.
    static PopUpWarningHint* Build(drift::GameObject& canvas);

    drift::Ref<drift::Button> btnClose;

    void Awake() override;
    // Closes the notice with the button sound.
    void Hide();
    void OnClickBG() override { Hide(); }
    void OnBackPressed() override { Hide(); }
};
