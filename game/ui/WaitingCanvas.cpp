/*
 * Builds and drives an overlay that waits until it is hidden or its real-time timer runs out.
 * Build lays out the widgets and adds the component to the same root; Show raises the flag,
 * restarts the single timer and activates the object, and Hide undoes all three. Flag, timer and
 * active state have to change together.
 */
#include "game/ui/WaitingCanvas.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/Screens.h"
#include "game/ui/UiWidgets.h"

void WaitingCanvas::Awake() {
    Singleton<WaitingCanvas>::Awake();
    if (isDestroy) return;
    Instance()->Init();
    if (!isShow_) Hide();
}

void WaitingCanvas::Show(const std::string& txt, drift::Callback<void()> timeoutAction,
                         float timeout) {
    // Set before activation, because Awake hides the overlay when it finds the flag still false.
    isShow_ = true;
    timeOutDisposable.Kill(false);
    if (text) text->SetText(txt);
    gameObject().SetActive(true);
    timeOutDisposable = drift::Tweens::DelayedCall(
        *this, timeout,
        [this, timeoutAction] {
            // Hidden first, so that an action which calls Show again is not closed by this
            // time-out.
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

void WaitingCanvas::Build(drift::GameObject& root) {
    using namespace UiWidgets;
    root.AddComponent<drift::RectTransform>()->StretchToParent();
    root.AddComponent<drift::Canvas>()->sortingOrder = Screens::kWaitingOrder;
    // Taps on the dim do nothing: the overlay closes when the wait is over.
    drift::Button* dim = drift::CreateDimmedBackground(root, 0.6f, "Dim");
    dim->pressedScale = 1;
    drift::GameObject* spinner = Widget("Spinner", &root, {{0.5f, 0.5f}, {0, 60}, {180, 180}});
    AddImage(spinner, "art/ui/coin.svg");
    UiLoopMotion::Add(spinner, UiLoopMotion::Kind::Spin, 240, 1);
    auto* waiting = root.AddComponent<WaitingCanvas>();
    waiting->text = Label(&root, "Text", {{0.5f, 0.5f}, {0, -110}, {900, 100}}, "", 56, kWhite);
}
