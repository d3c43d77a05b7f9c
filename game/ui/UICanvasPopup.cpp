/*
 * Routes taps on the dim to a virtual handler that hides the popup.
 */
#include "game/ui/UICanvasPopup.h"

void UICanvasPopup::Awake() {
    UICanvas::Awake();
    if (btnBG) btnBG->onClick.AddListener(this, &UICanvasPopup::OnClickBG);
}

void UICanvasPopup::OnClickBG() {
    Show(false, true);
}
