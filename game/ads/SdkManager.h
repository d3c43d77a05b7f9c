#pragma once
// The in-house SDK layer's small service registry and the interfaces of its slots. Only the
// advertising slot is filled in this game: the ad manager registers itself there when it is
// created and leaves when it is destroyed. The more-games and bubble-advert interfaces have no
// implementation.
#include "engine/core/Callback.h"
#include "game/core/Types.h"

#include <functional>
#include <string>

enum class ServiceType {
    SDK_MANAGER = 0,
    ADVERTISEMENT = 1,
    BUBBLE_ADVERTISEMENT = 2,
    MORE_GAME = 3,
    AUTHENTICATION = 4,
    LEADERBOARD = 5,
    PAYMENT = 6,
    REMOTE_DATA = 7,
    PLAYER_DATA = 8,
    TRACKING = 9,
    LOCATION = 10,
};

// Marks a class as a service of the in-house layer.
class IQ5Service {
public:
    virtual ~IQ5Service() = default;
};

// What the game asks of adverts, in the layer's slot order. The handler of a rewarded request
// is bound to its owner and dropped once the owner has been destroyed.
class IAdsManager {
public:
    using Action = std::function<void()>;
    using RewardAction = std::function<void(int)>;
    virtual ~IAdsManager() = default;

    virtual void RegisterInterstitialListener(Action onOpened, Action onClosed,
                                              Action onLeavingApplication,
                                              RewardAction onGetReward) = 0;
    virtual void LoadInterstitial(int adsId = 1, bool isRefresh = false) = 0;
    virtual bool ShowInterstitial(const std::string& placement, int adsId = 1) = 0;
    virtual bool ShowInterstitial(const std::string& placement, int adsId, Action onOpened,
                                  Action onClosed, Action onLeavingApplication,
                                  RewardAction onGetReward) = 0;
    virtual bool HideInterstitial(int adsId = 1) = 0;
    virtual bool IsInterstitialLoaded(int adsId) = 0;
    virtual bool OnBack() = 0;
    virtual RewardAdStatus ShowAdsReward(drift::Callback<void(int)> OnRewarded,
                                         const std::string& placement, bool isAutoLog = true) = 0;
    virtual void RegisterBannerListener(Action onOpened, Action onClosed,
                                        Action onLeavingApplication) = 0;
    virtual bool ShowBanner(int bannerId = 1) = 0;
    virtual bool HideBanner(int bannerId = 1) = 0;
    virtual int GetBannerWidth() = 0;
    virtual int GetBannerHeight() = 0;
};

class IMoreGamesManager {
public:
    virtual ~IMoreGamesManager() = default;
};

class IBubbleAdManager {
public:
    virtual ~IBubbleAdManager() = default;
};

class IServiceManager {
public:
    virtual ~IServiceManager() = default;
    virtual void RegisterService(ServiceType serviceType, IQ5Service* service) = 0;
    virtual void UnregisterService(ServiceType serviceType, IQ5Service* service) = 0;
};

class SdkManager final : public IServiceManager {
public:
    // One registry per process.
    static SdkManager& Instance();

    // Fills the type's slot with the service seen as the slot's interface, only while the slot
    // is empty: the first registration wins. Types without a slot, and a service that is not
    // of the slot's interface, are ignored.
    void RegisterService(ServiceType serviceType, IQ5Service* service) override;
    // Empties the slot only when it holds that very service.
    void UnregisterService(ServiceType serviceType, IQ5Service* service) override;

    IAdsManager* AdsManager = nullptr;
    IMoreGamesManager* MoreGamesManager = nullptr;
    IBubbleAdManager* BubbleAdManager = nullptr;

private:
    SdkManager() = default;
};
