#include "game/ads/AdManager.h"

#include "engine/core/Log.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/core/GameContext.h"
#include "game/services/Analytics.h"
#include "platform/MainThread.h"
#include "platform/Services.h"

using drift::platform::AdEvent;
using drift::platform::AdFormat;
using Outcome = AdvertResult::Outcome;

void AdManager::Awake() {
    if (Instance && Instance != this) {
        // The first ad manager stays for the run.
        drift::Object::Destroy(&gameObject());
        return;
    }
    Instance = this;
    GameContext* context = GameContext::Current();
    services_ = context ? &context->services : nullptr;
    if (services_) services_->ads->SetListener({this, &AdManager::OnAdEvent});
}

void AdManager::OnDestroy() {
    if (Instance != this) return;
    Instance = nullptr;
    if (services_) services_->ads->SetListener(nullptr);
}

void AdManager::Init() {
    if (!services_ || initStarted_) return;
    initStarted_ = true;
    drift::Callback<void()> loadBoth(*this, [this] {
        services_->ads->Load(AdFormat::Interstitial);
        services_->ads->Load(AdFormat::Rewarded);
    });
    services_->ads->Initialize(services_->attribution->DeviceId(), std::move(loadBoth));
}

void AdManager::Raise(AdvertKind kind, const std::string& placement, Outcome outcome, int amount) {
    if (GameEvents* events = GameEvents::Current())
        events->advertResult.Raise({kind, placement, outcome, amount});
}

bool AdManager::IsInterstitialLoaded(int adsId) {
    if (!services_) return false;
    auto readyOrLoad = [this](AdFormat format) {
        if (services_->ads->IsReady(format)) return true;
        services_->ads->Load(format);
        return false;
    };
    switch (static_cast<AdEnums::ShowType>(adsId)) {
    case AdEnums::ShowType::VIDEO_REWARD:
        return readyOrLoad(AdFormat::Rewarded);
    case AdEnums::ShowType::INTERSTITIAL:
        return readyOrLoad(AdFormat::Interstitial);
    case AdEnums::ShowType::NO_AD:
        return true;
    default:
        return false;
    }
}

bool AdManager::ShowInterstitial(const std::string& placement, int adsId) {
    if (!IsInterstitialLoaded(adsId)) return false;
    const auto type = static_cast<AdEnums::ShowType>(adsId);
    if (type == AdEnums::ShowType::NO_AD) return true;
    const bool rewarded = type == AdEnums::ShowType::VIDEO_REWARD;
    // Coming back from the game's own advert brings no app-open advert.
    if (AppOpenAdManager* appOpen = AppOpenAdManager::Instance()) appOpen->IsShowAds = false;
    services_->ads->Show(rewarded ? AdFormat::Rewarded : AdFormat::Interstitial, placement);
    Raise(rewarded ? AdvertKind::Rewarded : AdvertKind::Interstitial, placement, Outcome::Shown);
    return true;
}

bool AdManager::IsReady() {
    if (services_->ads->IsReady(AdFormat::Rewarded)) return true;
    // The fallback format is loaded here; the rewarded video keeps itself loaded.
    services_->ads->Load(AdFormat::Interstitial);
    return false;
}

RewardAdStatus AdManager::ShowAdsReward(drift::Callback<void(int)> OnRewarded,
                                        const std::string& placement, bool isAutoLog) {
    if (!services_ || !services_->network->IsReachable()) {
        if (isAutoLog) {
            Analytics::LogEventByName("Monetize_reward_no_internet");
            Analytics::LogEventByName("Monetize_interstitial_no_internet");
        }
        Raise(AdvertKind::Rewarded, placement, Outcome::NoInternet);
        return RewardAdStatus::NoInternet;
    }
    if (IsReady()) {
        onGetReward_ = {std::move(OnRewarded), placement, true};
        ShowInterstitial(placement, static_cast<int>(AdEnums::ShowType::VIDEO_REWARD));
        return RewardAdStatus::ShowVideoReward;
    }
    if (isAutoLog) Analytics::LogEventByName("Monetize_no_reward");
    if (services_->ads->IsReady(AdFormat::Interstitial)) {
        onGetReward_ = {std::move(OnRewarded), placement, false};
        ShowInterstitial(placement, static_cast<int>(AdEnums::ShowType::INTERSTITIAL));
        return RewardAdStatus::ShowInterstitialReward;
    }
    if (isAutoLog) {
        Analytics::LogEventByName("Monetize_no_interstitial");
        Analytics::LogEventByName("Monetize_no_reward_no_interstitial");
    }
    Raise(AdvertKind::Rewarded, placement, Outcome::NotReady);
    return RewardAdStatus::NoVideoNoInterstitialReward;
}

bool AdManager::ShowBanner(int /*bannerId*/) {
    if (!services_) return false;
    try {
        services_->ads->Show(AdFormat::Banner, "");
    } catch (const std::exception& e) {
        drift::Log::Info("The banner could not be shown: {}", e.what());
        return false;
    }
    Raise(AdvertKind::Banner, "", Outcome::Shown);
    return true;
}

bool AdManager::HideBanner(int /*bannerId*/) {
    if (services_) services_->ads->Hide(AdFormat::Banner);
    return true;
}

void AdManager::OnAdEvent(const AdEvent& event) {
    switch (event.kind) {
    case AdEvent::Kind::RewardReceived: {
        // A copy: the handler may ask for the next video, which replaces the slot.
        RewardListener listener = onGetReward_;
        if (!listener.handler) return; // none asked, or its owner is gone
        if (listener.logWatchVideo) Analytics::LogEventWatchVideo(listener.placement);
        Raise(AdvertKind::Rewarded, listener.placement, Outcome::PaidOut, event.amount);
        listener.handler(event.amount);
        break;
    }
    case AdEvent::Kind::Hidden:
    case AdEvent::Kind::DisplayFailed:
        // A full-screen advert that closed or could not show is replaced at once.
        if (event.format == AdFormat::Rewarded || event.format == AdFormat::Interstitial)
            services_->ads->Load(event.format);
        break;
    default:
        break;
    }
}
