/*
 * Collects a star rating and routes it. ChooseStar records the choice and enables the confirm
 * button, whose handler Hide either closes with thanks or starts the review. The review runs
 * through two asynchronous steps, StartReviewFlow to OnReviewRequested to the launch callback, and
 * its ends meet in FinishReviewFlow. Meanwhile reviewRunning_ blocks both ways of closing, so the
 * popup stays up until the flow reports back.
 */
#include "game/ui/PopupRateGame.h"

#include "engine/core/Log.h"
#include "game/core/GameContext.h"
#include "game/ui/PopupDialogCanvas.h"
#include "game/ui/UiSound.h"
#include "game/ui/UiWidgets.h"
#include "game/ui/WaitingCanvas.h"
#include "platform/Services.h"

void PopupRateGame::Awake() {
    UICanvasPopup::Awake();
    if (btnConfirm) btnConfirm->onClick.AddListener(this, &PopupRateGame::Hide);
    if (btnNothanks) btnNothanks->onClick.AddListener(this, &PopupRateGame::HideNoThanks);
    // Each button captures its own count by value, index plus one, so the first star gives 1 and
    // the fifth 5.
    for (std::size_t i = 0; i < listBtnStar.size(); ++i)
        if (listBtnStar[i])
            listBtnStar[i]->onClick.AddListener(
                *this, [this, count = static_cast<int>(i) + 1] { ChooseStar(count); });
}

void PopupRateGame::Show(bool _isShown, bool isHideMain) {
    // Resets only on the change from hidden to shown; a second Show(true) on an open popup keeps
    // the stars already chosen.
    if (_isShown && !isShow) {
        star = 0;
        for (auto& image : listImgStar)
            if (image) image->sprite = listSprStar[0];
        if (btnConfirm) btnConfirm->interactable = false;
        drift::Log::Info("Rating popup shown");
    }
    UICanvasPopup::Show(_isShown, isHideMain);
}

void PopupRateGame::ChooseStar(int count) {
    star = count;
    // The comparison serves as the index into listSprStar: with count 3, images 0 to 2 get the
    // full star and images 3 and 4 the empty one.
    for (std::size_t i = 0; i < listImgStar.size(); ++i)
        if (listImgStar[i]) listImgStar[i]->sprite = listSprStar[static_cast<int>(i) < count];
    if (btnConfirm) btnConfirm->interactable = true;
    UiSound::Button();
}

void PopupRateGame::Hide() {
    // Star 0 means nothing is chosen yet. The second test keeps a repeated tap from starting
    // another review.
    if (star == 0 || reviewRunning_) return;
    drift::Log::Info("Rating: {} stars", star);
    if (star == 5) {
        StartReviewFlow();
    } else {
        Close();
        if (auto* dialog = PopupDialogCanvas::Instance()) dialog->Show(kThanks);
    }
    UiSound::Button();
}

void PopupRateGame::HideNoThanks() {
    if (reviewRunning_) return;
    Close();
    UiSound::Button();
}

void PopupRateGame::Close() {
    Show(false, true);
}

void PopupRateGame::StartReviewFlow() {
    GameContext* context = GameContext::Current();
    drift::platform::IStore* store = context ? context->services.store.get() : nullptr;
    // Without a store the popup just closes, before the flag or the waiting overlay is set, so
    // there is nothing to undo.
    if (!store) {
        Close();
        return;
    }
    // The flag and the overlay come before the request, so even an answer given at once finds them
    // in place for FinishReviewFlow to clear.
    reviewRunning_ = true;
    if (auto* waiting = WaitingCanvas::Instance()) waiting->Show("", nullptr, kReviewTimeout);
    store->RequestReviewFlow({this, &PopupRateGame::OnReviewRequested});
}

void PopupRateGame::OnReviewRequested(const drift::platform::ReviewResult& result) {
    GameContext* context = GameContext::Current();
    // Looked up again, since the answer may come later than the request and the context may have
    // changed by then.
    drift::platform::IStore* store = context ? context->services.store.get() : nullptr;
    if (!result.ok || !store) {
        drift::Log::Error("The review flow could not be requested: {}", result.error);
        FinishReviewFlow();
        return;
    }
    // Held in the member until the launch callback resets it.
    reviewInfo_ = result.info;
    store->LaunchReviewFlow(*reviewInfo_,
                            {*this, [this](const drift::platform::ReviewResult& r) {
                                 // A failed launch is only logged; the popup closes just as it
                                 // does after a successful one.
                                 if (!r.ok)
                                     drift::Log::Error("The review flow could not be launched: {}",
                                                       r.error);
                                 reviewInfo_.reset();
                                 FinishReviewFlow();
                             }});
}

// Clears the flag and takes the overlay down before closing, so the next opening starts with
// working buttons.
void PopupRateGame::FinishReviewFlow() {
    reviewRunning_ = false;
    if (auto* waiting = WaitingCanvas::Instance()) waiting->Hide();
    Close();
}

PopupRateGame* PopupRateGame::Build(drift::GameObject& canvas) {
    using namespace UiWidgets;
    auto* popup = ScreenRoot<PopupRateGame>(canvas, "PopupRateGame");
    drift::GameObject* root = &popup->gameObject();
    popup->btnBG = drift::CreateDimmedBackground(*root, 0.65f, "Dim");
    drift::GameObject* frame = PopupFrame(root, "Frame", {900, 980}, "RATE DRIFT");
    Label(frame, "Text", {{0.5f, 1}, {0, -250}, {760, 160}}, "Enjoying the game? Tap the stars!",
          54, kInk);

    drift::GameObject* stars = Widget("Stars", frame, {{0.5f, 0.5f}, {0, 20}, {800, 160}});
    for (int i = 0; i < 5; ++i) {
        // Centred on the middle star: i = 0 gives x = -312, i = 2 gives 0 and i = 4 gives 312.
        drift::Button* button =
            MakeButton(stars, "Star" + std::to_string(i + 1),
                       {{0.5f, 0.5f}, {(i - 2) * 156.0f, 0}, {150, 150}}, popup->listSprStar[0]);
        // Both lists grow together, so one index means the same star in each.
        popup->listBtnStar.push_back(button);
        popup->listImgStar.push_back(button->gameObject().GetComponent<drift::Image>());
    }

    popup->btnConfirm = WideButton(frame, "BtnConfirm", {{0.5f, 0}, {0, 300}, {420, 0}},
                                   "art/ui/button_primary.svg", "RATE", 64);
    popup->btnConfirm->interactable = false;
    popup->btnNothanks = WideButton(frame, "BtnNothanks", {{0.5f, 0}, {0, 130}, {400, 0}},
                                    "art/ui/button_secondary.svg", "NO, THANKS", 46);
    return popup;
}
