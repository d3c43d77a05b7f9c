#pragma once
// App-open adverts through the mobile ads SDK: loaded from the configured units tried in order,
// shown as soon as the first one has loaded after launch, and then whenever the player comes
// back to the game, unless the return is from one of the game's own interstitials or rewarded
// videos (the mediation controller clears IsShowAds before it shows one). The start overlay
// starts the SDK, once the player's advert consent is known, and calls ShowAdIfAvailable on
// resume. Nothing is shown over another full-screen advert, and the game is paused while an
// app-open advert is on screen.
#include "platform/ads/AdNetworks.h"

class AppOpenAdManager {
public:
    // The installed game's manager (one per run); none without an installed game.
    static AppOpenAdManager* Instance();

    explicit AppOpenAdManager(drift::platform::IAppOpenAds& sdk);
    ~AppOpenAdManager();
    AppOpenAdManager(const AppOpenAdManager&) = delete;
    AppOpenAdManager& operator=(const AppOpenAdManager&) = delete;

    // Starts the mobile ads SDK; LoadAd follows once it is ready.
    void InitializeMobileAds();
    void LoadAd();
    void ShowAdIfAvailable();
    bool IsAdAvailable() const { return adLoaded; }

    bool adLoaded = false;
    bool isShowingAd = false;
    int numberRequest = 0;
    bool isFirtShow = false;
    // Whether the next return to the foreground may show an advert.
    bool IsShowAds = true;

    // Showing, or asked to show and not yet answered.
    bool IsOnScreen() const { return isShowingAd || showAsked_; }

private:
    void OnAdEvent(const drift::platform::AdEvent& event);
    void Over();
    drift::platform::IAppOpenAds& sdk_;
    bool showAsked_ = false;
    // Owns what the SDK is handed: nothing it answers after this manager is gone runs.
    drift::Lifetime lifetime_;
};
