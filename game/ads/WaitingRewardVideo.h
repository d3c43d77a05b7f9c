#pragma once
// The waiting way of asking for a rewarded video, shared by the screens that use it (the lobby's
// gift, the lucky wheel's video spin, the shop's video unlocks): the waiting overlay goes up, the
// advert facade is asked at once and then every half second for two seconds; a video (or the
// interstitial in its place) hides the overlay and pays the handler later; no network says
// "No Internet!", nothing ready within the two seconds "No Video!", each with its analytics
// events. The attempt is a routine of this component, which lives on the caller's object: it
// ends when that object is deactivated or destroyed.
#include "engine/core/Callback.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Types.h"

#include <string>

class WaitingRewardVideo : public drift::Behaviour {
public:
    static constexpr float kRetrySeconds = 0.5f;
    static constexpr float kGiveUpSeconds = 2.0f;

    // Starts an attempt bound to `caller`; its handlers are owner-bound like every payout.
    // `onAnswered`, when given, hears how the attempt ended: ShowVideoReward (the payout may
    // follow), ShowInterstitialReward (an interstitial in its place: no payout), NoInternet or
    // NoVideoNoInterstitialReward.
    static void Request(drift::GameObject& caller, const std::string& placement,
                        drift::Callback<void(int)> onRewarded,
                        drift::Callback<void(RewardAdStatus)> onAnswered = nullptr);

    drift::Routine ActionWatchVideo(std::string placement, drift::Callback<void(int)> onRewarded,
                                    drift::Callback<void(RewardAdStatus)> onAnswered);
};
