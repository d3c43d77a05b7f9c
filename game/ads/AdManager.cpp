/*
 * Answers the game's advert requests by choosing a format, checking that nothing else is on screen
 * and passing the show to the mediation controller. ShowAdsReward tries the rewarded video first
 * and then one fallback format, wrapping the caller's handler with RewardOnce before it goes into
 * the shared listener slots. The controller later calls onGetReward from those slots, so they must
 * be filled before the show is asked for. What becomes of a request is also raised as an
 * advertResult event.
 */
#include "game/ads/AdManager.h"

#include "engine/core/Log.h"
#include "game/ads/AdConsent.h"
#include "game/ads/MaxMediationController.h"
#include "game/core/GameContext.h"
#include "game/services/Analytics.h"
#include "platform/Services.h"

#include <memory>
#include <stdexcept>

using Outcome = AdvertResult::Outcome;
using AdEnums::ShowType;

void AdManager::Awake() {
    if (Instance && Instance != this) {
        // The first ad manager stays for the run.
        drift::Object::Destroy(&gameObject());
        // Leaving here keeps the duplicate from registering itself as the advert service or
        // replacing Instance.
        return;
    }
    SdkManager::Instance().RegisterService(ServiceType::ADVERTISEMENT, this);
    Instance = this;
    GameContext* context = GameContext::Current();
    // With no installed game this stays null: Init then does nothing and ShowAdsReward answers
    // NoInternet.
    services_ = context ? &context->services : nullptr;
    if (!MaxMediation) MaxMediation = gameObject().GetComponent<MaxMediationController>();
}

void AdManager::OnDestroy() {
    SdkManager::Instance().UnregisterService(ServiceType::ADVERTISEMENT, this);
    // A duplicate destroyed by Awake must not clear the pointer to the manager that stayed.
    if (Instance == this) Instance = nullptr;
}

void AdManager::Init() {
    if (!services_ || initStarted_) return;
    // Set before the wait, not after the SDK starts: the consent popup may stay open for long, and
    // a second Init meanwhile would queue another start.
    initStarted_ = true;
    // The SDK starts once the player has said whether adverts may be personalised.
    AdConsent::WhenKnown({*this, [this] {
                              if (MaxMediation) MaxMediation->Init();
                          }});
}

// The amount matters for PaidOut; the other outcomes leave it at 0. Without current GameEvents the
// result is dropped.
void AdManager::Raise(AdvertKind kind, const std::string& placement, Outcome outcome, int amount) {
    if (GameEvents* events = GameEvents::Current())
        events->advertResult.Raise({kind, placement, outcome, amount});
}

// Replaces all four slots together, so a null argument clears what an earlier request left there.
void AdManager::RegisterInterstitialListener(Action onOpened, Action onClosed_,
                                             Action onLeavingApplication_,
                                             RewardAction onGetReward_) {
    onOpening = std::move(onOpened);
    onClosed = std::move(onClosed_);
    onLeavingApplication = std::move(onLeavingApplication_);
    onGetReward = std::move(onGetReward_);
}

void AdManager::LoadInterstitial(int /*adsId*/, bool /*isRefresh*/) {
    throw std::logic_error("not implemented");
}

bool AdManager::OnBack() {
    throw std::logic_error("not implemented");
}

int AdManager::GetBannerWidth() {
    throw std::logic_error("not implemented");
}

int AdManager::GetBannerHeight() {
    throw std::logic_error("not implemented");
}

// This is more than a query: a miss asks the controller for a load, so a request refused now may
// succeed later. Without a controller both advert formats answer false.
bool AdManager::IsInterstitialLoaded(int adsId) {
    MaxMediationController* mediation = MaxMediation.get();
    switch (static_cast<ShowType>(adsId)) {
    case ShowType::VIDEO_REWARD:
        if (mediation && mediation->IsLoadRewardedAd()) return true;
        if (mediation) mediation->LoadRewardedAd();
        return false;
    case ShowType::INTERSTITIAL:
        if (mediation && mediation->IsLoadInterstitial()) return true;
        if (mediation) mediation->LoadInterstitial();
        return false;
    // No advert counts as one that has already closed, so a caller waiting for onClosed carries on
    // at once.
    case ShowType::NO_AD:
        if (onClosed) onClosed();
        return true;
    default:
        return false;
    }
}

bool AdManager::ShowInterstitial(const std::string& placement, int adsId) {
    // For NO_AD this call has already run onClosed, which is why the method then returns true
    // without a show or an event.
    if (!IsInterstitialLoaded(adsId)) return false;
    const auto type = static_cast<ShowType>(adsId);
    if (type == ShowType::NO_AD) return true;
    // Checked here although the controller checks again: its show methods return nothing, so a
    // refusal there would go unnoticed and Shown would be raised.
    if (MaxMediationController::AnyFullScreenAdvertUp()) {
        drift::Log::Info("Advert '{}' refused: another advert is on screen", placement);
        return false;
    }
    const bool rewarded = type == ShowType::VIDEO_REWARD;
    if (rewarded)
        MaxMediation->ShowRewardedAd(placement);
    else
        MaxMediation->ShowInterstitial(placement);
    Raise(rewarded ? AdvertKind::Rewarded : AdvertKind::Interstitial, placement, Outcome::Shown);
    return true;
}

bool AdManager::ShowInterstitial(const std::string& placement, int adsId, Action onOpened,
                                 Action onClosed_, Action onLeavingApplication_,
                                 RewardAction onGetReward_) {
    // The slots are replaced before readiness is known, so even a request that ends in false drops
    // the previous listeners.
    if (IAdsManager* registered = SdkManager::Instance().AdsManager)
        registered->RegisterInterstitialListener(std::move(onOpened), std::move(onClosed_),
                                                 std::move(onLeavingApplication_),
                                                 std::move(onGetReward_));
    return ShowInterstitial(placement, adsId);
}

bool AdManager::IsReady() {
    MaxMediationController* mediation = MaxMediation.get();
    if (!mediation) return false;
    if (mediation->IsLoadRewardedAd()) return true;
    // The fallback format is loaded here; the rewarded video keeps itself loaded.
    if (mediation->TypeAdsUse & Inter_Reward)
        mediation->LoadRewardedInterstitialAd();
    else
        mediation->LoadInterstitial();
    return false;
}

IAdsManager::RewardAction AdManager::RewardOnce(drift::Callback<void(int)> OnRewarded,
                                                const std::string& placement, bool logWatchVideo) {
    // Shared so that copies of the listener see one flag: if the SDK reports the reward twice, the
    // second call finds it true and pays nothing. Each show gets its own flag.
    auto paid = std::make_shared<bool>(false);
    return [OnRewarded = std::move(OnRewarded), placement, logWatchVideo, paid](int amount) {
        // Tested before the flag is set or anything is logged, so a dropped handler leaves no
        // watch event and no PaidOut.
        if (!OnRewarded) return; // none asked, or its owner is gone
        if (*paid) {
            drift::Log::Info("A second reward for '{}' is ignored", placement);
            return;
        }
        *paid = true;
        if (logWatchVideo) Analytics::LogEventWatchVideo(placement);
        Raise(AdvertKind::Rewarded, placement, Outcome::PaidOut, amount);
        OnRewarded(amount);
    };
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
    // Nothing shows over an advert on screen: the request finds nothing ready.
    const bool blocked = MaxMediationController::AnyFullScreenAdvertUp();
    // The order matters: while another advert is up, IsReady is not called and so starts no load.
    if (!blocked && IsReady()) {
        // Moving the handler here is harmless to the fallback below, because this branch returns.
        ShowInterstitial(placement, static_cast<int>(ShowType::VIDEO_REWARD), nullptr, nullptr,
                         nullptr, RewardOnce(std::move(OnRewarded), placement, true));
        return RewardAdStatus::ShowVideoReward;
    }
    // Logged before the fallback is tried. With a ready interstitial this is the only event from
    // here; with nothing ready, the two at the end follow it, three in all.
    if (isAutoLog) Analytics::LogEventByName("Monetize_no_reward");
    MaxMediationController* mediation = MaxMediation.get();
    if (!blocked && mediation) {
        // The interstitial's own events never call the reward listener: it pays nothing.
        RewardAction listener = RewardOnce(std::move(OnRewarded), placement, false);
        if (mediation->TypeAdsUse & Inter_Reward) {
            if (mediation->IsRewardedInterstitialAdReady()) {
                // This format does not pass through ShowInterstitial, so the listener is
                // registered and Shown is raised by hand. It counts as Rewarded, while a plain
                // interstitial is raised as Interstitial.
                RegisterInterstitialListener(nullptr, nullptr, nullptr, std::move(listener));
                mediation->ShowRewardedInterstitialAd(placement);
                Raise(AdvertKind::Rewarded, placement, Outcome::Shown);
                return RewardAdStatus::ShowInterstitialReward;
            }
        } else if (mediation->IsLoadInterstitial()) {
            ShowInterstitial(placement, static_cast<int>(ShowType::INTERSTITIAL), nullptr,
                             nullptr, nullptr, std::move(listener));
            return RewardAdStatus::ShowInterstitialReward;
        }
    }
    if (isAutoLog) {
        Analytics::LogEventByName("Monetize_no_interstitial");
        Analytics::LogEventByName("Monetize_no_reward_no_interstitial");
    }
    Raise(AdvertKind::Rewarded, placement, Outcome::NotReady);
    return RewardAdStatus::NoVideoNoInterstitialReward;
}

bool AdManager::ShowBanner(int /*bannerId*/) {
    // A missing controller is thrown into the same handler as errors from below, so both are
    // logged and answered with false.
    try {
        if (!MaxMediation) throw std::runtime_error("there is no mediation controller");
        const bool shown = MaxMediation->ShowBanner();
        Raise(AdvertKind::Banner, "", Outcome::Shown);
        return shown;
    } catch (const std::exception& e) {
        drift::Log::Info("The banner could not be shown: {}", e.what());
        return false;
    }
}

bool AdManager::HideBanner(int /*bannerId*/) {
    // Hiding also counts as done when there is no controller.
    if (MaxMediation) MaxMediation->HideBanner();
    return true;
}
