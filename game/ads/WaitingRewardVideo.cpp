/*
 * Runs one wait for a rewarded video as a routine on the caller's object. Request puts the overlay
 * up and starts ActionWatchVideo, which keeps asking the ad manager until it gets a final answer
 * or time runs out. Each way out of the loop hides the overlay, calls onAnswered and ends the
 * routine, so an attempt gives at most one answer.
 */
#include "game/ads/WaitingRewardVideo.h"

#include "engine/core/Engine.h"
#include "game/ads/AdManager.h"
#include "game/services/Analytics.h"
#include "game/ui/PopupDialogCanvas.h"
#include "game/ui/WaitingCanvas.h"

void WaitingRewardVideo::Request(drift::GameObject& caller, const std::string& placement,
                                 drift::Callback<void(int)> onRewarded,
                                 drift::Callback<void(RewardAdStatus)> onAnswered) {
    auto* self = caller.GetComponent<WaitingRewardVideo>();
    if (!self) self = caller.AddComponent<WaitingRewardVideo>();
    if (auto* waiting = WaitingCanvas::Instance()) waiting->Show("", nullptr, 15.0f);
    self->StartRoutine(
        self->ActionWatchVideo(placement, std::move(onRewarded), std::move(onAnswered)));
}

// The parameters are taken by value because the routine outlives the call to Request: a reference
// to the caller's string could dangle after the first co_await.
drift::Routine
WaitingRewardVideo::ActionWatchVideo(std::string placement, drift::Callback<void(int)> onRewarded,
                                     drift::Callback<void(RewardAdStatus)> onAnswered) {
    float elapsed = 0;
    float sinceLastTry = 1; // the first try is on the first frame
    RewardAdStatus status = RewardAdStatus::NoVideoNoInterstitialReward;
    auto hideWaiting = [] {
        if (auto* waiting = WaitingCanvas::Instance()) waiting->Hide();
    };
    auto showDialog = [](const char* text) {
        if (auto* dialog = PopupDialogCanvas::Instance()) dialog->Show(text);
    };
    while (true) {
        const float dt = drift::Time::deltaTime();
        elapsed += dt;
        sinceLastTry += dt;
        // With frames of 0.25 s the tries fall at elapsed 0.25, 1.0 and 1.75, as 0.5 is not
        // greater than 0.5; the wait is given up once elapsed reaches 2.0.
        if (sinceLastTry > kRetrySeconds) {
            sinceLastTry = 0;
            // onRewarded is passed without std::move since a later try needs it again. A missing
            // ad manager counts as no video, so the wait simply goes on.
            status = AdManager::Instance
                         ? AdManager::Instance->ShowAdsReward(onRewarded, placement, false)
                         : RewardAdStatus::NoVideoNoInterstitialReward;
            if (status == RewardAdStatus::ShowVideoReward ||
                status == RewardAdStatus::ShowInterstitialReward) {
                hideWaiting();
                onAnswered(status);
                co_return;
            }
            if (status == RewardAdStatus::NoInternet) {
                hideWaiting();
                showDialog("No Internet!");
                Analytics::LogEventByName("Monetize_reward_no_internet");
                Analytics::LogEventByName("Monetize_interstitial_no_internet");
                onAnswered(status);
                co_return;
            }
        }
        co_await drift::NextFrame();
        if (elapsed >= kGiveUpSeconds && status == RewardAdStatus::NoVideoNoInterstitialReward) {
            hideWaiting();
            showDialog("No Video!");
            Analytics::LogEventByName("Monetize_no_reward");
            Analytics::LogEventByName("Monetize_no_reward_no_interstitial");
            onAnswered(status);
            co_return;
        }
    }
}
