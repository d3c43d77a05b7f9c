/*
 * Builds and drives one shared message dialog. Build lays out the dim, the panel and the OK
 * button, and binds the dim to Hide; Awake binds the OK button to it as well. Show and Hide change
 * isShow_ together with the root's active state.
 */
#include "game/ui/PopupDialogCanvas.h"

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/Screens.h"
#include "game/ui/UIPopUpTop.h"
#include "game/ui/UiSound.h"
#include "game/ui/UiWidgets.h"

void PopupDialogCanvas::Awake() {
    Singleton<PopupDialogCanvas>::Awake();
    if (isDestroy) return;
    Instance()->Init();
    // A Show that came before Awake has already set isShow_, and its message must stay up.
    if (!isShow_) Hide();
    if (btnClose) btnClose->onClick.AddListener(this, &PopupDialogCanvas::Hide);
}

void PopupDialogCanvas::Show(const std::string& txt) {
    drift::Log::Info("Message dialog: {}", txt);
    // Set before the object is activated: should activation run Awake, it finds the flag true and
    // does not hide the dialog again.
    isShow_ = true;
    if (text) text->SetText(txt);
    gameObject().SetActive(true);
}

void PopupDialogCanvas::Hide() {
    // An object that is gone or about to go is left untouched.
    if (!IsAlive() || gameObject().destroyRequested()) return;
    // Only closing a shown dialog clicks: the dialog is created hidden through here.
    const bool wasShown = isShow_;
    gameObject().SetActive(false);
    isShow_ = false;
    if (wasShown) UiSound::Button();
}

void PopupDialogCanvas::Build(drift::GameObject& root) {
    using namespace UiWidgets;
    root.AddComponent<drift::RectTransform>()->StretchToParent();
    root.AddComponent<drift::Canvas>()->sortingOrder = Screens::kDialogOrder;
    root.AddComponent<UIPopUpTop>();
    drift::Button* dim = drift::CreateDimmedBackground(root, 0.65f, "Dim");
    drift::GameObject* panel = Widget("Panel", &root, {{0.5f, 0.5f}, {0, 0}, {760, 520}});
    AddImage(panel, "art/ui/panel.svg", kWhite, true)->preserveAspect = false;
    auto* dialog = root.AddComponent<PopupDialogCanvas>();
    dialog->text = Label(panel, "Text", {{0.5f, 0.5f}, {0, 70}, {680, 220}}, "", 72, kInk);
    drift::Button* close = MakeButton(panel, "BtnClose", {{0.5f, 0}, {0, 110}, {340, 128}},
                                      "art/ui/button_primary.svg");
    Label(&close->gameObject(), "Text", {{0.5f, 0.5f}, {0, 8}, {320, 100}}, "OK", 64, kWhite);
    dialog->btnClose = close;
    // Tapping outside the panel closes the dialog as well.
    dim->onClick.AddListener(dialog, &PopupDialogCanvas::Hide);
}
