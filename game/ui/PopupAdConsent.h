#pragma once
// The advert consent popup: personalised adverts yes or no, and a link to the privacy page
// (the "privacy_url" setting, opened through the URL service). It sits above the start overlay
// and every screen, and has no way out but an answer: the starts waiting for the consent run
// once the player has chosen (AdConsent::Set).
#include "engine/core/Callback.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

#include <vector>

class PopupAdConsent : public drift::Behaviour {
public:
    // Above the start overlay.
    static constexpr int kOrder = 1100;

    // The popup, built and shown when needed.
    static PopupAdConsent& Open();
    // The popup when one exists, shown or not.
    static PopupAdConsent* Find();

    drift::Ref<drift::Button> btnYes;
    drift::Ref<drift::Button> btnNo;
    drift::Ref<drift::Button> btnPrivacy;

    bool isShow() const;
    // Runs `then` once the player has answered.
    void Wait(drift::Callback<void()> then) { waiting_.push_back(std::move(then)); }
    // The answer is stored: hides the popup and runs what waited for it.
    void Answered();

    void OnClickBtnYes();
    void OnClickBtnNo();
    void OnClickBtnPrivacy();

private:
    static PopupAdConsent& Build();
    std::vector<drift::Callback<void()>> waiting_;
};
