#pragma once
// What a screen asks of the adverts for a rewarded video: the status comes back at once and
// the handler runs later, with the amount 1, when the video pays out. The advert facade
// implements this; until one is installed the desktop answer stands in: every request is
// answered as a video shown, and it pays out one second (real time) later.
#include "game/core/Types.h"

#include <functional>
#include <string>

class IAdRewards {
public:
    virtual ~IAdRewards() = default;
    virtual RewardAdStatus ShowAdsReward(std::function<void(int)> OnRewarded,
                                         const std::string& placement, bool isAutoLog = true) = 0;
};

namespace AdRewards {
IAdRewards& Get();
// Installs the facade (not owned); null goes back to the desktop answer.
void Set(IAdRewards* ads);
} // namespace AdRewards
