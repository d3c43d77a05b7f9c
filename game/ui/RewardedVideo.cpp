/*
 * Passes a request for a rewarded video to the ad manager, shows a short dialog when its status
 * means there is none, and hands that status back to the caller.
 */
#include "game/ui/RewardedVideo.h"

#include "game/ads/AdManager.h"
#include "game/ui/PopupDialogCanvas.h"
#include "game/ui/UiSound.h"

RewardAdStatus AskRewardedVideo(drift::Callback<void(int)> onRewarded, const std::string& placement,
                                bool buttonSound) {
    // Without an ad manager the callback is dropped unrun and the request counts as having no
    // video.
    const RewardAdStatus status =
        AdManager::Instance ? AdManager::Instance->ShowAdsReward(std::move(onRewarded), placement)
                            : RewardAdStatus::NoVideoNoInterstitialReward;
    const char* message = status == RewardAdStatus::NoVideoNoInterstitialReward ? "No Video!"
                          : status == RewardAdStatus::NoInternet                ? "No Internet!"
                                                                                : nullptr;
    if (message)
        if (auto* dialog = PopupDialogCanvas::Instance()) dialog->Show(message);
    if (buttonSound) UiSound::Button();
    return status;
}
