#include "game/ui/WaitingCanvas.h"

void WaitingCanvas::Awake() {
    Singleton<WaitingCanvas>::Awake();
    if (isDestroy) return;
    Instance()->Init();
    if (!isShow_) Hide();
}

void WaitingCanvas::Show(const std::string& txt, std::function<void()> timeoutAction,
                         float timeout) {
    isShow_ = true;
    timeOutDisposable.Kill(false);
    if (text) text->SetText(txt);
    gameObject().SetActive(true);
    timeOutDisposable = drift::Tweens::DelayedCall(
        *this, timeout,
        [this, timeoutAction] {
            Hide();
            if (timeoutAction) timeoutAction();
        },
        /*realTime=*/true);
}

void WaitingCanvas::Hide() {
    if (!IsAlive() || gameObject().destroyRequested()) return;
    gameObject().SetActive(false);
    isShow_ = false;
    timeOutDisposable.Kill(false);
}
