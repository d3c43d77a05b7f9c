/*
 * Runs the app-open advert as a loop driven by SDK events. A load failure moves on to the next
 * unit, a loaded advert waits for ShowAdIfAvailable, and its end goes through Over, which starts
 * again at unit 0. The flags isShowingAd and showAsked_ keep shows from overlapping and pauses
 * balanced.
 */
#include "game/ads/AppOpenAdManager.h"

#include "engine/core/Log.h"
#include "game/ads/AdvertPause.h"
#include "game/ads/MaxMediationController.h"
#include "game/core/GameContext.h"

using drift::platform::AdEvent;

AppOpenAdManager* AppOpenAdManager::Instance() {
    GameContext* context = GameContext::Current();
    return context ? &context->appOpenAds() : nullptr;
}

AppOpenAdManager::AppOpenAdManager(drift::platform::IAppOpenAds& sdk) : sdk_(sdk) {
    sdk_.SetListener({lifetime_, [this](const AdEvent& event) { OnAdEvent(event); }});
}

AppOpenAdManager::~AppOpenAdManager() {
    // The SDK is held by reference and not owned, so the listener pointing at this manager is
    // taken back.
    sdk_.SetListener(nullptr);
}

void AppOpenAdManager::InitializeMobileAds() {
    sdk_.Initialize({lifetime_, [this] { LoadAd(); }});
}

void AppOpenAdManager::LoadAd() {
    // After the last unit has failed nothing more is loaded until a show resets the index.
    if (numberRequest < 0 || numberRequest >= sdk_.UnitCount()) return;
    sdk_.Load(numberRequest);
}

void AppOpenAdManager::ShowAdIfAvailable() {
    if (!adLoaded || IsOnScreen()) return;
    if (MaxMediationController::AnyFullScreenAdvertUp()) {
        drift::Log::Info("App-open advert refused: another advert is on screen");
        return;
    }
    isFirtShow = true;
    // Set before Show, so the advert counts as on screen until the SDK answers with Displayed,
    // Hidden or DisplayFailed.
    showAsked_ = true;
    sdk_.Show();
}

// Ends the pause only if Displayed began one; after DisplayFailed alone there is nothing to undo.
void AppOpenAdManager::Over() {
    if (isShowingAd)
        if (AdvertPause* pause = AdvertPause::Current()) pause->End();
    adLoaded = false;
    isShowingAd = false;
    showAsked_ = false;
    numberRequest = 0;
    LoadAd();
}

void AppOpenAdManager::OnAdEvent(const AdEvent& event) {
    switch (event.kind) {
    case AdEvent::Kind::Loaded:
        adLoaded = true;
        // Only until the first show has been asked for; later loads wait for a call to
        // ShowAdIfAvailable.
        if (!isFirtShow) ShowAdIfAvailable();
        break;
    case AdEvent::Kind::LoadFailed:
        drift::Log::Info("App-open advert of unit {} failed to load: {}", numberRequest,
                         event.error);
        ++numberRequest;
        LoadAd();
        break;
    case AdEvent::Kind::Displayed:
        if (!isShowingAd)
            if (AdvertPause* pause = AdvertPause::Current()) pause->Begin();
        isShowingAd = true;
        showAsked_ = false;
        break;
    case AdEvent::Kind::RevenuePaid:
        drift::Log::Info("App-open advert paid {} USD", event.revenue);
        break;
    case AdEvent::Kind::Hidden:
    case AdEvent::Kind::DisplayFailed:
        if (event.kind == AdEvent::Kind::DisplayFailed)
            drift::Log::Info("App-open advert failed to present: {}", event.error);
        Over();
        break;
    default:
        break;
    }
}
