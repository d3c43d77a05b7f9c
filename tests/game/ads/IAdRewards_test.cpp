// The rewarded video before an advert facade is installed: the desktop answer reports a video
// shown and pays out a second later, in real time.
#include "support/Scenes.h"

#include "engine/core/Engine.h"
#include "game/ads/IAdRewards.h"

#include <gtest/gtest.h>

#include <vector>

using namespace drift;

namespace {

TEST(AdRewards, DesktopAdvertAnswersAVideoAndPaysOutASecondLater) {
    Engine engine;
    test::LoadScene(engine);
    auto Seconds = [&](float s) { engine.StepFrames(static_cast<int>(s * 60 + 0.5f)); };
    std::vector<int> paid;
    EXPECT_EQ(AdRewards::Get().ShowAdsReward([&](int amount) { paid.push_back(amount); }, "test"),
              RewardAdStatus::ShowVideoReward);
    Time::SetTimeScale(0); // real time: a paused game still gets its reward
    Seconds(0.9f);
    EXPECT_TRUE(paid.empty());
    Seconds(0.2f);
    Time::SetTimeScale(1);
    EXPECT_EQ(paid, std::vector<int>{1});
}

} // namespace
