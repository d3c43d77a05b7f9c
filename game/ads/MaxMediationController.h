#pragma once
// The only part of the game that talks to the ad mediation SDK (the `ads` service). It starts
// the SDK, keeps one interstitial and one rewarded video loaded at all times (a failed load is
// tried again after 2, 4, 8 ... 64 s of real time, a success starting the count again), shows the
// bottom banner, shows the full-screen formats under a placement, turns the SDK's payout into the
// ad manager's reward call, sends clicks and impressions to attribution and every paid
// impression to revenue reporting.
//
// While a full-screen advert is on screen (from the show until it closes or fails to show) the
// game is paused (AdvertPause.h) and no other advert is shown, an app-open advert included.
#include "engine/core/Object.h"
#include "platform/ads/AdNetworks.h"

#include <string>

namespace drift::platform {
struct Services;
}
class AdManager;

// The formats the controller starts.
enum TypeAdsMax : int { Inter = 1, Banner = 2, Reward = 4, Inter_Reward = 8, MRec = 16 };

class MaxMediationController : public drift::Behaviour {
public:
    drift::Ref<AdManager> adsManager;
    int TypeAdsUse = Inter | Banner | Reward;

    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    int rewardedInterstitialRetryAttempt = 0;
    bool isBannerShowing = false;
    bool isMRecShowing = false;

    // The delay before the next load after `attempts` failures in a row: 2^min(6, attempts) s.
    static double RetryDelay(int attempts);

    void Awake() override;
    void OnDestroy() override;

    // Subscribes to the SDK, gives it the attribution service's device id and starts it; the
    // formats of TypeAdsUse start once the SDK reports that it is ready.
    void Init();

    bool IsLoadInterstitial() const;
    void LoadInterstitial();
    void ShowInterstitial(const std::string& placement);
    bool IsLoadRewardedAd() const;
    void LoadRewardedAd();
    void ShowRewardedAd(const std::string& placeId);
    bool IsRewardedInterstitialAdReady() const;
    // Only when none is ready.
    void LoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd(const std::string& placeId);
    // The banner is created and shown when the SDK has started; this answers true.
    bool ShowBanner() { return true; }
    void HideBanner();

    // A full-screen advert of this SDK or an app-open advert is showing or about to.
    static bool AnyFullScreenAdvertUp();
    bool IsFullScreenAdvertUp() const { return showing_ != Showing::None; }

private:
    enum class Showing { None, Asked, OnScreen };

    void OnSdkInitialized();
    void OnAdEvent(const drift::platform::AdEvent& event);
    // Counts a failure and loads again after the delay; an answer for a destroyed controller
    // is dropped.
    void RetryLoad(drift::platform::AdFormat format, int& attempts);
    void Load(drift::platform::AdFormat format);
    // Shows a full-screen format when it is ready and nothing else is on screen.
    bool ShowFullScreen(drift::platform::AdFormat format, const std::string& placement,
                        bool clearsAppOpen);
    void FullScreenOver();
    void SendImpression(const drift::platform::AdEvent& event);
    void Attribute(const std::string& name, const std::string& key);

    drift::platform::Services* services_ = nullptr;
    bool initStarted_ = false;
    Showing showing_ = Showing::None;
};
