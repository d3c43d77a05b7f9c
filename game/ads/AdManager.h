#pragma once
// The one object through which the game asks for adverts: rewarded videos, interstitials and
// the bottom banner, each under the caller's placement. It stands in front of the mediation
// controller (MaxMediationController.h), which alone talks to the ad mediation SDK; it answers at
// once whether an advert is shown and hands the SDK's payout, which arrives later on the main
// thread, to the caller's handler.
//
// As with the SDK there is one shared set of listener slots: every show with listeners replaces
// it, so the latest request receives any later payout. A rewarded request's handler is bound to
// its owner and dropped when the owner is destroyed, and it pays at most once, however often
// the SDK reports the reward of that show. While a full-screen advert is on screen every other
// show is refused.
#include "engine/core/Object.h"
#include "game/ads/SdkManager.h"
#include "game/core/GameEvents.h"
#include "game/core/Types.h"

#include <functional>
#include <string>

namespace drift::platform {
struct Services;
}
class MaxMediationController;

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

class AdManager : public drift::Behaviour, public IAdsManager, public IQ5Service {
public:
    static inline AdManager* Instance = nullptr;

    drift::Ref<MaxMediationController> MaxMediation;

    // Listener slots. Only onClosed (by IsInterstitialLoaded with NO_AD) and onGetReward (by the
    // mediation controller on a payout) are ever called.
    Action onLoaded;
    std::function<void(const std::string&)> onFailedToLoad;
    Action onOpening;
    Action onClosed;
    Action onLeavingApplication;
    RewardAction onGetReward;

    void Awake() override;
    void OnDestroy() override;

    // Starts the SDK once the player's advert consent is known; the game manager calls it once,
    // first thing when the main scene starts.
    void Init();

    void RegisterInterstitialListener(Action onOpened, Action onClosed,
                                      Action onLeavingApplication,
                                      RewardAction onGetReward) override;
    // Loading is automatic: raises std::logic_error("not implemented").
    void LoadInterstitial(int adsId = 1, bool isRefresh = false) override;
    // Shows the advert of that id under the placement when it is ready; false otherwise.
    bool ShowInterstitial(const std::string& placement, int adsId = 1) override;
    // The same after replacing the listener slots with these.
    bool ShowInterstitial(const std::string& placement, int adsId, Action onOpened,
                          Action onClosed, Action onLeavingApplication,
                          RewardAction onGetReward) override;
    bool HideInterstitial(int adsId = 1) override { return false; }
    // 2: the rewarded video, 1: the interstitial (each starts a load when it is not ready),
    // 0: calls onClosed and is true; any other id false.
    bool IsInterstitialLoaded(int adsId) override;
    // Raises std::logic_error("not implemented").
    bool OnBack() override;

    // The rewarded video when one is ready, else an interstitial in its place (which pays
    // nothing), else nothing; with isAutoLog the monetisation events say which. Without a
    // network nothing is asked of the SDK.
    RewardAdStatus ShowAdsReward(drift::Callback<void(int)> OnRewarded,
                                 const std::string& placement, bool isAutoLog = true) override;

    void RegisterBannerListener(Action, Action, Action) override {}
    // The banner itself appears once the SDK has started; errors from below answer false.
    bool ShowBanner(int bannerId = 1) override;
    bool HideBanner(int bannerId = 1) override;
    // Raise std::logic_error("not implemented").
    int GetBannerWidth() override;
    int GetBannerHeight() override;

private:
    // Whether the rewarded video is ready; if not, the fallback format's load is started.
    bool IsReady();
    // A reward listener for one show: pays `OnRewarded` once, while its owner lives.
    static RewardAction RewardOnce(drift::Callback<void(int)> OnRewarded,
                                   const std::string& placement, bool logWatchVideo);
    static void Raise(AdvertKind kind, const std::string& placement, AdvertResult::Outcome outcome,
                      int amount = 0);

    drift::platform::Services* services_ = nullptr;
    bool initStarted_ = false;
};
