#pragma once
// The one-time rating request. The win screen offers it once (UiWin); the player picks
// one to five stars and confirms. Five stars start the store's in-app review (ask for a review
// flow, then launch it, under the waiting overlay); fewer stars close it and the message dialog
// thanks the player (no feedback is sent). "NO, THANKS", a tap on the dim around it and Escape
// close it too, except while the review runs. One popup of the main scene, which lives for the
// whole run; the screen controller opens it (UiController::OpenPopupRateGame).
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/ui/UICanvasPopup.h"
#include "platform/store/StoreService.h"

#include <optional>
#include <string>
#include <vector>

class PopupRateGame : public UICanvasPopup {
public:
    // Lays the popup out under the popups' canvas, inactive until offered.
    static PopupRateGame* Build(drift::GameObject& canvas);

    static constexpr float kReviewTimeout = 15.0f;
    static constexpr const char* kThanks = "Thank you for rating!";

    drift::Ref<drift::Button> btnConfirm;
    std::vector<drift::Ref<drift::Button>> listBtnStar;
    std::vector<drift::Ref<drift::Image>> listImgStar;
    // [0] an empty star, [1] a full one.
    std::vector<std::string> listSprStar{"art/ui/star_empty.svg", "art/ui/star_full.svg"};
    drift::Ref<drift::Button> btnNothanks;
    int star = 0;

    // True from the request for a review flow until the flow has ended.
    bool IsReviewRunning() const { return reviewRunning_; }

    void Awake() override;
    // Showing opens the popup with no star chosen.
    void Show(bool _isShown, bool isHideMain = true) override;
    void OnBackPressed() override { HideNoThanks(); }
    void OnClickBG() override { HideNoThanks(); }
    void ChooseStar(int count);
    // The confirm action: nothing without a star; five stars start the review, fewer thank
    // the player.
    void Hide();
    void HideNoThanks();

private:
    void Close();
    void StartReviewFlow();
    void OnReviewRequested(const drift::platform::ReviewResult& result);
    void FinishReviewFlow();

    bool reviewRunning_ = false;
    std::optional<drift::platform::ReviewInfo> reviewInfo_;
};
