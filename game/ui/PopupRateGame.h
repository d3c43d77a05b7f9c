#pragma once
// The one-time rating request. The win screen offers it once (OfferAfterWin); the player picks
// one to five stars and confirms. Five stars start the store's in-app review (ask for a review
// flow, then launch it, under the waiting overlay); fewer stars close it and the message dialog
// thanks the player (no feedback is sent). "NO, THANKS" and Escape close it too. A single instance
// built from the template "Popup/PopupRateGame" and kept across scene loads.
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/core/Singleton.h"
#include "platform/store/StoreService.h"

#include <optional>
#include <string>
#include <vector>

class PopupRateGame : public Singleton<PopupRateGame> {
public:
    static constexpr const char* kTemplate = "Popup/PopupRateGame";
    static inline const SingletonAttribute singletonAttribute{kTemplate, true};
    // Stored 1 once the rating has been offered.
    static constexpr const char* kShowRateKey = "showRate";
    // The win screen offers the rating on the first win from this display level on.
    static constexpr int kOfferFromDisplayLevel = 5;
    static constexpr float kOfferDelay = 0.5f;
    static constexpr float kReviewTimeout = 15.0f;
    static constexpr const char* kThanks = "Thank you for rating!";

    // The template's builder: lays the popup out on its root object.
    static void Build(drift::GameObject& root);

    // The win screen's request: when the rating was never offered and the level shown is at
    // least fromDisplayLevel, stores "showRate" = 1 at once and opens the popup kOfferDelay
    // seconds later. True when it did.
    static bool OfferAfterWin(int displayLevel, int fromDisplayLevel = kOfferFromDisplayLevel);

    drift::Ref<drift::Button> btnConfirm;
    std::vector<drift::Ref<drift::Button>> listBtnStar;
    std::vector<drift::Ref<drift::Image>> listImgStar;
    // [0] an empty star, [1] a full one.
    std::vector<std::string> listSprStar{"art/ui/star_empty.svg", "art/ui/star_full.svg"};
    drift::Ref<drift::Button> btnNothanks;
    int star = 0;

    bool isShow() const { return isShow_; }
    // True from the request for a review flow until the flow has ended.
    bool IsReviewRunning() const { return reviewRunning_; }

    void Awake() override;
    // Opens the popup with no star chosen.
    void Show();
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

    bool isShow_ = false;
    bool reviewRunning_ = false;
    std::optional<drift::platform::ReviewInfo> reviewInfo_;
};
