#pragma once
// The one object through which the game asks for adverts: rewarded videos, interstitials and
// the bottom banner, each under the caller's placement. It stands in front of the ad mediation
// SDK (the `ads` service), answers at once whether an advert is shown and hands the SDK's
// payout, which arrives later on the main thread, to the caller's handler.
//
// The handler of a rewarded request belongs to an owner and is dropped when the owner is
// destroyed. As with the SDK, there is one shared reward slot: every show replaces it, so the
// latest request receives any later payout.
#include "engine/core/Object.h"
#include "game/core/GameEvents.h"
#include "game/core/Types.h"
#include "platform/ads/AdNetworks.h"

#include <functional>
#include <string>

namespace drift::platform {
struct Services;
}

// The `adsId` of the show and readiness operations.
namespace AdEnums {
enum class ShowType {
    NO_AD = 0,
    INTERSTITIAL = 1,
    VIDEO_REWARD = 2,
    BANNER = 3,
    INTERSTITIAL_REWARD = 4
};
}

class AdManager : public drift::Behaviour {
public:
    static inline AdManager* Instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // Starts the SDK; the game manager calls it once, first thing when the main scene starts.
    void Init();

    // 2: the rewarded video, 1: the interstitial (each starts a load when it is not ready),
    // 0: always true; any other id false.
    bool IsInterstitialLoaded(int adsId);
    // Shows the advert of that id under the placement when it is ready; false otherwise.
    bool ShowInterstitial(const std::string& placement, int adsId = 1);

    // The rewarded video when one is ready, else an interstitial in its place (which pays
    // nothing), else nothing; with isAutoLog the monetisation events say which. Without a
    // network nothing is asked of the SDK. OnRewarded is owner-bound
    // (`{*this, [this](int amount) { ... }}`): a payout after its owner is gone is dropped.
    RewardAdStatus ShowAdsReward(drift::Callback<void(int)> OnRewarded,
                                 const std::string& placement, bool isAutoLog = true);

    bool ShowBanner(int bannerId = 1);
    bool HideBanner(int bannerId = 1);

private:
    struct RewardListener {
        drift::Callback<void(int)> handler;
        std::string placement;
        bool logWatchVideo = false;
    };
    bool IsReady();
    void OnAdEvent(const drift::platform::AdEvent& event);
    static void Raise(AdvertKind kind, const std::string& placement, AdvertResult::Outcome outcome,
                      int amount = 0);

    drift::platform::Services* services_ = nullptr;
    RewardListener onGetReward_;
    bool initStarted_ = false;
};
