/*
 * Offers two ways on from a lost level: a retry, or a skip paid for with a video while a timer
 * runs. Show starts and stops the offer, and a single tween fills the ring. The ring's fill is the
 * only clock: Update turns it into seconds and OnClickBtnSkipLevel checks it. The skip itself
 * happens in OnRewardSkip, after the video has paid.
 */
#include "game/ui/UiLose.h"

#include "engine/core/Log.h"
#include "game/ads/MaxMediationController.h"
#include "game/core/GameManager.h"
#include "game/ui/RewardedVideo.h"
#include "game/ui/UiSound.h"
#include "game/ui/UiWidgets.h"

#include <cmath>
#include <string>

void UiLose::Awake() {
    UICanvas::Awake();
    if (btnRetry) btnRetry->onClick.AddListener(this, &UiLose::OnClickBtnRetry);
    if (btnSkipLevel) btnSkipLevel->onClick.AddListener(this, &UiLose::OnClickBtnSkipLevel);
}

// The offer follows isShow as the base class leaves it, not the argument, so the base call has to
// come first.
void UiLose::Show(bool isShown, bool isHideMain) {
    UICanvas::Show(isShown, isHideMain);
    if (isShow)
        StartSkipOffer();
    else
        StopSkipOffer();
}

// Ends the running tween so that its completion step cannot hide the button during a later offer.
void UiLose::StopSkipOffer() {
    if (tween) tween.Kill(false);
    tween = {};
}

// The previous offer may have ended by hiding the button, so it is switched on again and the fill
// goes back to 0. The fill must be linear because Update reads the time from it; with another
// easing the countdown would run unevenly.
void UiLose::StartSkipOffer() {
    StopSkipOffer();
    if (!btnSkipLevel || !imgSkipLevelBg) return;
    btnSkipLevel->gameObject().SetActive(true);
    drift::Image* ring = imgSkipLevelBg.get();
    ring->SetFillAmount(0);
    tween =
        ring->FillTo(1, kSkipOfferSeconds).SetEase(drift::Ease::Linear).OnComplete(*this, [this] {
            // Only the button goes; the screen stays open for the retry.
            if (btnSkipLevel) btnSkipLevel->gameObject().SetActive(false);
        });
}

// Rounds up, so a started second still counts. After 2.5 seconds the fill is 0.25, 7.5 seconds are
// left and the text shows 8; it reaches 0 only when the ring is full.
void UiLose::Update() {
    if (!txtCountdown || !imgSkipLevelBg) return;
    const float left = (1 - imgSkipLevelBg->fillAmount) * kSkipOfferSeconds;
    txtCountdown->SetText(std::to_string(static_cast<int>(std::ceil(left))));
}

// The advert check comes before LoadLevel, so an interstitial that is due is asked for ahead of
// the new attempt.
void UiLose::OnClickBtnRetry() {
    UICanvas::OnBackPressed();
    if (GameManager* gm = GameManager::Instance) {
        gm->CheckLoseRetryInter();
        drift::Log::Info("Lose screen: retry level {}", gm->CurrentLevel());
        gm->LoadLevel();
    }
    UiSound::Button();
}

void UiLose::OnClickBtnSkipLevel() {
    // The offer is over the moment the ring is full, and with the screen closed.
    if (!isShow || !imgSkipLevelBg || imgSkipLevelBg->fillAmount >= 1) return;
    // A second tap while the first one's video comes asks for nothing more.
    if (MaxMediationController::AnyFullScreenAdvertUp()) return;
    AskRewardedVideo({this, &UiLose::OnRewardSkip}, kSkipPlacement);
}

void UiLose::OnRewardSkip(int /*amount*/) {
    // A payout that comes once the player has retried skips nothing.
    if (!isShow) {
        drift::Log::Info("Lose screen: a skip video paid out after the screen closed; ignored");
        return;
    }
    // Hidden before the skip is bought, so a second payout finds isShow false and cannot skip a
    // further level.
    Show(false, true);
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    drift::Log::Info("Lose screen: skip level {}", gm->CurrentLevel());
    gm->BuySkip(HelpPayment{"video", 0, ""});
}

UiLose* UiLose::Build(drift::GameObject& canvas) {
    using namespace UiWidgets;
    using drift::GameObject;
    auto* lose = ScreenRoot<UiLose>(canvas, "UiLose");
    GameObject* root = &lose->gameObject();
    // The dim takes the taps around the panel: only the two answers lead on.
    drift::CreateDimmedBackground(*root, 0.65f, "Dim");
    GameObject* panel = Widget("Panel", root, {{0.5f, 0.5f}, {0, 60}, {780, 1060}});
    AddImage(panel, "art/ui/popup.svg", kWhite, true)->preserveAspect = false;
    Label(panel, "Title", {{0.5f, 1}, {0, -82}, {680, 110}}, "OH NO!", 80, kWhite);
    AddImage(Widget("Picture", panel, {{0.5f, 1}, {0, -300}, {240, 240}}),
             "art/board/character_hurt.svg");
    Label(panel, "Text", {{0.5f, 1}, {0, -480}, {680, 100}}, "Try again, or skip this level.", 48,
          kInk)
        ->bold = false;

    // The skip: a round video button inside its timer ring.
    GameObject* offer = Widget("SkipOffer", panel, {{0.5f, 0}, {0, 410}, {250, 250}});
    // The ring's own art at 30% opacity, in the same place and size, so the full circle is visible
    // while the ring fills.
    AddImage(Widget("Track", offer, {{0.5f, 0.5f}, {0, 0}, {250, 250}}), "art/ui/timer_ring.svg",
             drift::Color{1, 1, 1, 0.3f});
    GameObject* ringObject = Widget("ImgSkipLevelBg", offer, {{0.5f, 0.5f}, {0, 0}, {250, 250}});
    drift::Image* ring = AddImage(ringObject, "art/ui/timer_ring.svg");
    ring->type = drift::ImageType::Filled;
    ring->fillMethod = drift::FillMethod::Radial360;
    ring->fillOrigin = 2;
    ring->fillClockwise = true;
    ring->fillAmount = 0;
    // At 190 by 192 inside the 250 ring, the button leaves about 30 units free on each side for
    // the ring to show.
    drift::Button* skip = MakeButton(offer, "BtnSkipLevel", {{0.5f, 0.5f}, {0, 0}, {190, 192}},
                                     "art/ui/button_round.svg");
    AddImage(Widget("Icon", &skip->gameObject(), {{0.5f, 0.5f}, {0, 26}, {92, 92}}),
             "art/ui/skip.svg");
    AddImage(Widget("Video", &skip->gameObject(), {{1, 0}, {-14, 34}, {72, 72}}),
             "art/ui/video.svg");
    // A child of the button, so it disappears with it when the offer ends. The initial 10 matches
    // kSkipOfferSeconds and stands until the first Update.
    lose->txtCountdown = Label(&skip->gameObject(), "Countdown",
                               {{0.5f, 0.5f}, {0, -40}, {120, 60}}, "10", 44, kWhite);
    Label(&skip->gameObject(), "Caption", {{0.5f, 0}, {0, -56}, {300, 60}}, "SKIP", 44, kInk);
    lose->btnSkipLevel = skip;
    lose->imgSkipLevelBg = ring;

    drift::Button* retry = MakeButton(panel, "BtnRetry", {{0.5f, 0}, {0, 130}, {520, 150}},
                                      "art/ui/button_primary.svg");
    retry->GetComponent<drift::Image>()->preserveAspect = false;
    Label(&retry->gameObject(), "Text", {{0.5f, 0.5f}, {0, 8}, {480, 120}}, "TRY AGAIN", 64,
          kWhite);
    lose->btnRetry = retry;
    return lose;
}
