/*
 * Holds the pointer to the installed advert facade and supplies a desktop replacement. The
 * replacement answers ShowVideoReward at once and pays 1 from a delayed call, so callers meet the
 * same order as with a real video: status first, reward later.
 */
#include "game/ads/IAdRewards.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"

namespace {

constexpr float kDesktopVideoSeconds = 1.0f;

class DesktopAdRewards : public IAdRewards {
public:
    RewardAdStatus ShowAdsReward(std::function<void(int)> OnRewarded, const std::string& placement,
                                 bool /*isAutoLog*/) override {
        drift::Log::Info("Desktop rewarded video '{}' shown", placement);
        drift::GameObject* owner = Owner();
        // Real time is used so that the payout still comes when the game's time scale is 0.
        drift::Tweens::DelayedCall(
            *owner, kDesktopVideoSeconds,
            [OnRewarded, placement] {
                drift::Log::Info("Desktop rewarded video '{}' paid out", placement);
                if (OnRewarded) OnRewarded(1);
            },
            /*realTime=*/true);
        return RewardAdStatus::ShowVideoReward;
    }

private:
    // The payout timer needs an object that lives across level loads.
    drift::GameObject* Owner() {
        // Made on the first request and reused, so several pending payouts can share one owner.
        if (!owner_) {
            drift::GameObject* object = drift::GameObject::Create("DesktopAdRewards");
            object->DontDestroyOnLoad();
            owner_ = object;
        }
        return owner_.get();
    }
    drift::Ref<drift::GameObject> owner_;
};

IAdRewards* installed = nullptr;

} // namespace

namespace AdRewards {

IAdRewards& Get() {
    static DesktopAdRewards desktop;
    return installed ? *installed : desktop;
}

void Set(IAdRewards* ads) {
    installed = ads;
}

} // namespace AdRewards
