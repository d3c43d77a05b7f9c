#include "game/ui/PopupDialogCanvas.h"

#include "game/ui/UiSound.h"

void PopupDialogCanvas::Awake() {
    Singleton<PopupDialogCanvas>::Awake();
    if (isDestroy) return;
    Instance()->Init();
    if (!isShow_) Hide();
    if (btnClose) btnClose->onClick.AddListener([this] { Hide(); });
}

void PopupDialogCanvas::Show(const std::string& txt) {
    isShow_ = true;
    if (text) text->SetText(txt);
    gameObject().SetActive(true);
}

void PopupDialogCanvas::Hide() {
    if (!IsAlive() || gameObject().destroyRequested()) return;
    gameObject().SetActive(false);
    isShow_ = false;
    UiSound::Button();
}
