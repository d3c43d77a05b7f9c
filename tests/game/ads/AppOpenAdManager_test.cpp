// App-open adverts: the units tried in order, and what a close or a failed load does next.
#include "game/ads/AppOpenAdManager.h"

#include "engine/core/Engine.h"
#include "game/core/GameContext.h"
#include "platform/FakeServices.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(AppOpenAdverts, UnitsAreTriedInOrderAndEachCloseLoadsFromTheFirstAgain) {
    drift::platform::FakeServices fakes;
    drift::Engine engine;
    GameContext::Install(engine, fakes.services());
    drift::platform::FakeAppOpenAds& sdk = fakes.appOpenAds();
    AppOpenAdManager& manager = *AppOpenAdManager::Instance();

    // One fill answer for each unit in order: unit 0 refuses and unit 1 fills, so the loads read
    // 0, 1 and unit 2 is not asked.
    sdk.unitFills = {false, true, true};
    manager.InitializeMobileAds();
    engine.StepFrames(4);
    EXPECT_EQ(sdk.loads, (std::vector<int>{0, 1}));
    EXPECT_EQ(sdk.shows, 1) << "the second unit's advert shows at once after launch";

    // Set before the close, because Dismiss begins a new round. With no unit filling, that round
    // adds 0, 1, 2 to the earlier 0, 1 and leaves nothing to show.
    sdk.unitFills = {false, false, false};
    sdk.Dismiss();
    engine.StepFrames(6);
    EXPECT_EQ(sdk.loads, (std::vector<int>{0, 1, 0, 1, 2})) << "then nothing more is loaded";
    manager.ShowAdIfAvailable();
    engine.StepFrames(2);
    EXPECT_EQ(sdk.shows, 1);
}

} // namespace
