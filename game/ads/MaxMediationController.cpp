/*
 * Talks to the ad mediation SDK: Init installs one listener and starts the SDK, OnSdkInitialized
 * makes the first loads, and OnAdEvent handles what follows. A full-screen show moves showing_
 * from None to Asked, to OnScreen when displayed, and back to None when hidden or failed; the game
 * is paused only during OnScreen. Interstitials and rewarded videos keep themselves loaded, at
 * once after a show and with growing delays after failures. Rewards go to the listener slot in
 * AdManager.
 */
#include "game/ads/MaxMediationController.h"

#include "engine/core/Log.h"
#include "game/ads/AdManager.h"
#include "game/ads/AdvertPause.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/core/GameContext.h"
#include "game/services/AnalyticsRevenueAds.h"
#include "platform/MainThread.h"
#include "platform/Services.h"

#include <algorithm>
#include <cmath>

namespace platform = drift::platform;
using platform::AdEvent;
using Kind = platform::AdEvent::Kind;
using Format = platform::AdFormat;

// The delay doubles with each failure and stops growing at the sixth: attempt 1 waits 2 s, attempt
// 3 waits 8 s, and attempts 6 and 7 both wait 64 s.
double MaxMediationController::RetryDelay(int attempts) {
    return std::pow(2.0, std::min(6, attempts));
}

void MaxMediationController::Awake() {
    GameContext* context = GameContext::Current();
    services_ = context ? &context->services : nullptr;
    if (!adsManager) adsManager = gameObject().GetComponent<AdManager>();
}

void MaxMediationController::OnDestroy() {
    // The listener is cleared only if Init installed it.
    if (services_ && initStarted_) services_->ads->SetListener(nullptr);
    // The advert's Hidden event will no longer be handled here, so the pause it would have ended
    // is ended now; otherwise the game would stay frozen and muted.
    if (showing_ == Showing::OnScreen)
        if (AdvertPause* pause = AdvertPause::Current()) pause->End();
}

void MaxMediationController::Init() {
    if (!services_ || initStarted_) return;
    initStarted_ = true;
    // Installed before Initialize so that no event from the starting SDK is missed.
    services_->ads->SetListener({*this, [this](const AdEvent& event) { OnAdEvent(event); }});
    services_->ads->Initialize(services_->attribution->DeviceId(),
                               {*this, [this] { OnSdkInitialized(); }});
}

void MaxMediationController::OnSdkInitialized() {
    drift::Log::Info("Advert SDK initialised");
    // TypeAdsUse is a set of flags, so several formats can be started together.
    if (TypeAdsUse & Inter) LoadInterstitial();
    if (TypeAdsUse & Reward) LoadRewardedAd();
    if (TypeAdsUse & Inter_Reward) LoadRewardedInterstitialAd();
    if (TypeAdsUse & Banner) {
        services_->ads->Show(Format::Banner, "");
        isBannerShowing = true;
    }
    if (TypeAdsUse & MRec) services_->ads->Load(Format::MRec);
}

void MaxMediationController::Load(Format format) {
    if (services_) services_->ads->Load(format);
}

bool MaxMediationController::IsLoadInterstitial() const {
    return services_ && services_->ads->IsReady(Format::Interstitial);
}
void MaxMediationController::LoadInterstitial() {
    Load(Format::Interstitial);
}
bool MaxMediationController::IsLoadRewardedAd() const {
    return services_ && services_->ads->IsReady(Format::Rewarded);
}
void MaxMediationController::LoadRewardedAd() {
    Load(Format::Rewarded);
}
bool MaxMediationController::IsRewardedInterstitialAdReady() const {
    return services_ && services_->ads->IsReady(Format::RewardedInterstitial);
}
void MaxMediationController::LoadRewardedInterstitialAd() {
    // Skips the load when one is ready, as AdManager asks for this format whenever it finds no
    // rewarded video.
    if (!IsRewardedInterstitialAdReady()) Load(Format::RewardedInterstitial);
}

void MaxMediationController::ShowInterstitial(const std::string& placement) {
    ShowFullScreen(Format::Interstitial, placement, true);
}
void MaxMediationController::ShowRewardedAd(const std::string& placeId) {
    ShowFullScreen(Format::Rewarded, placeId, true);
}
void MaxMediationController::ShowRewardedInterstitialAd(const std::string& placeId) {
    // Unlike the other two formats, this one leaves IsShowAds as it is.
    ShowFullScreen(Format::RewardedInterstitial, placeId, false);
}

void MaxMediationController::HideBanner() {
    if (services_) services_->ads->Hide(Format::Banner);
    isBannerShowing = false;
}

// Covers both advert sources, app-open and mediation, so each can refuse to show over the other. A
// missing manager counts as showing nothing.
bool MaxMediationController::AnyFullScreenAdvertUp() {
    const AppOpenAdManager* appOpen = AppOpenAdManager::Instance();
    if (appOpen && appOpen->IsOnScreen()) return true;
    return AdManager::Instance && AdManager::Instance->MaxMediation &&
           AdManager::Instance->MaxMediation->IsFullScreenAdvertUp();
}

bool MaxMediationController::ShowFullScreen(Format format, const std::string& placement,
                                            bool clearsAppOpen) {
    // Readiness comes first, so a show that cannot happen leaves IsShowAds and showing_ untouched.
    if (!services_ || !services_->ads->IsReady(format)) return false;
    if (AnyFullScreenAdvertUp()) {
        drift::Log::Info("{} '{}' refused: another advert is on screen",
                         drift::EnumName(format), placement);
        return false;
    }
    // Coming back from the game's own advert brings no app-open advert.
    if (clearsAppOpen)
        if (AppOpenAdManager* appOpen = AppOpenAdManager::Instance()) appOpen->IsShowAds = false;
    // Set before Show: if Displayed arrived during that call, setting it afterwards would
    // overwrite OnScreen and the pause would never be ended.
    showing_ = Showing::Asked;
    services_->ads->Show(format, placement);
    return true;
}

void MaxMediationController::FullScreenOver() {
    // A show that failed while still Asked never began a pause, so only OnScreen ends one.
    if (showing_ == Showing::OnScreen)
        if (AdvertPause* pause = AdvertPause::Current()) pause->End();
    showing_ = Showing::None;
}

void MaxMediationController::RetryLoad(Format format, int& attempts) {
    // The reference is to the format's own counter, which Loaded sets back to 0, so only failures
    // in a row lengthen the delay.
    ++attempts;
    const double delay = RetryDelay(attempts);
    drift::Log::Info("{} failed to load {} time(s) in a row; next try in {} s",
                     drift::EnumName(format), attempts, delay);
    // Bound to this controller, so a retry that comes due after it is destroyed does nothing.
    drift::Callback<void()> load(*this, [this, format] { Load(format); });
    services_->mainThread->Post([load] { load(); }, delay);
}

void MaxMediationController::Attribute(const std::string& name, const std::string& key) {
    services_->attribution->SendEvent(name, {{key, key}});
}

void MaxMediationController::SendImpression(const AdEvent& event) {
    ImpressionData data{.CountryCode = services_->ads->CountryCode(),
                        .NetworkName = event.networkName,
                        .AdUnitIdentifier = event.adUnit,
                        .Placement = event.placement,
                        .Revenue = event.revenue};
    // Banner is the default; OnAdEvent passes on just interstitial, rewarded and banner revenue,
    // so the last branch means a banner.
    AdFormat type = AdFormat::banner;
    if (event.format == Format::Interstitial) {
        data.AdFormat = "interstitial";
        type = AdFormat::interstitial;
    } else if (event.format == Format::Rewarded) {
        data.AdFormat = "video_reward";
        type = AdFormat::video_rewarded;
    } else {
        data.AdFormat = "banner";
    }
    AnalyticsRevenueAds::SendEvent(data, type);
}

void MaxMediationController::OnAdEvent(const AdEvent& event) {
    const bool fullScreen = event.format == Format::Interstitial ||
                            event.format == Format::Rewarded ||
                            event.format == Format::RewardedInterstitial;
    // Formats without a counter get null, which also means no automatic retry after a failure and
    // no reload after a show. A rewarded interstitial is therefore loaded again only when
    // AdManager next asks for it.
    int* attempts = event.format == Format::Interstitial ? &interstitialRetryAttempt
                    : event.format == Format::Rewarded   ? &rewardedRetryAttempt
                                                         : nullptr;
    switch (event.kind) {
    case Kind::Loaded:
        if (attempts) *attempts = 0;
        if (!fullScreen) drift::Log::Info("{} loaded", drift::EnumName(event.format));
        break;
    case Kind::LoadFailed:
        if (attempts)
            RetryLoad(event.format, *attempts);
        else
            drift::Log::Info("{} failed to load: {}", drift::EnumName(event.format),
                             event.error);
        break;
    case Kind::Displayed:
        if (!fullScreen) break;
        // A repeated Displayed must not begin a second pause, since FullScreenOver ends just one.
        if (showing_ != Showing::OnScreen)
            if (AdvertPause* pause = AdvertPause::Current()) pause->Begin();
        showing_ = Showing::OnScreen;
        if (event.format == Format::Interstitial)
            Attribute("event_interstitial_ad_impression", "event_interstitial_ad_impression");
        break;
    case Kind::DisplayFailed:
    case Kind::Hidden:
        if (!fullScreen) break;
        if (event.kind == Kind::DisplayFailed)
            drift::Log::Info("{} '{}' failed to show: {}", drift::EnumName(event.format),
                             event.placement, event.error);
        // The state is cleared before the reload, and the same path serves an advert that closed
        // and one that failed to appear.
        FullScreenOver();
        // The next one is loaded at once.
        if (attempts) Load(event.format);
        break;
    case Kind::Clicked:
        if (event.format == Format::Interstitial) {
            interstitialRetryAttempt = 0;
            Attribute("event_interstitial_ad_clicked", "interstitial_ad_clicked");
        } else if (event.format == Format::Rewarded) {
            Attribute("event_video_reward_clicked", "clicked_video");
        } else {
            drift::Log::Info("{} clicked", drift::EnumName(event.format));
        }
        break;
    case Kind::RewardReceived:
        // A plain interstitial shown in place of a rewarded video stops here, so its listener is
        // never paid.
        if (event.format != Format::Rewarded && event.format != Format::RewardedInterstitial)
            break;
        // The amount is fixed at 1. The slot is not cleared when the advert closes, so a reward
        // reported after Hidden still reaches the handler, unless a newer request has replaced it.
        if (adsManager && adsManager->onGetReward) adsManager->onGetReward(1);
        break;
    case Kind::RevenuePaid:
        if (event.format == Format::Interstitial || event.format == Format::Rewarded ||
            event.format == Format::Banner)
            SendImpression(event);
        break;
    }
}
