// The start overlay's fill and fade, and app-open adverts at launch and on resume.
#include "game/core/LoadingStartManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "game/ads/AdConsent.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/core/GameContext.h"
#include "platform/FakeServices.h"

#include <gtest/gtest.h>

namespace {

// Runs the start overlay in a one-scene engine with a fake advert service, and steps time to watch
// the fill, the fade and the adverts. Setup builds the overlay through the scene's builder and
// runs one frame, so every test begins with the launch already under way. The tests dismiss
// adverts by hand, since an open one affects both the fill and later adverts.
class LoadingStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The player answered the advert consent on an earlier run.
        drift::Settings::Main().SetInt(AdConsent::kKey, 1);
        // The services must be installed before the scene loads, because the builder and the first
        // frame already run during setup.
        GameContext::Install(engine, fakes.services());
        engine.SetBuildList(
            {{"Main", [this](drift::Scene&) { manager = &LoadingStartManager::Build(); }}});
        engine.LoadSceneAsync(0, drift::LoadSceneMode::Single);
        engine.StepFrames(1);
    }
    // Turns seconds into whole frames at 60 per second. Adding a half rounds to the nearest frame,
    // so 0.05 gives 3 and a product just under 153 still gives 153.
    void Step(float seconds) { engine.StepFrames(static_cast<int>(seconds * 60 + 0.5f)); }
    drift::platform::FakeAppOpenAds& sdk() { return fakes.appOpenAds(); }

    drift::platform::FakeServices fakes;
    // Declared after the fakes, so it is destroyed before them and the services outlive the scene
    // objects.
    drift::Engine engine;
    LoadingStartManager* manager = nullptr;
};

TEST_F(LoadingStartTest, FillsOverFiveSecondsThenFadesOutAndHides) {
    sdk().unitFills = {false, false, false}; // an app-open advert would pause the fill
    ASSERT_NE(manager, nullptr);
    drift::Image& bar = *manager->imgLoading;
    drift::GameObject& group = *manager->group;
    Step(2.5f);
    EXPECT_GT(bar.fillAmount, 0.5f);
    EXPECT_LT(bar.fillAmount, 1.0f);
    EXPECT_TRUE(group.activeSelf());
    // About 5.05 seconds in: the fill is complete and the short fade has begun but not ended.
    Step(2.55f);
    EXPECT_FLOAT_EQ(bar.fillAmount, 1);
    EXPECT_TRUE(group.activeSelf()) << "fading";
    EXPECT_LT(manager->GroupAlpha(), 1.0f);
    EXPECT_LT(bar.color.a, 1.0f) << "the whole group fades";
    Step(0.2f);
    EXPECT_FALSE(group.activeSelf());
    EXPECT_FLOAT_EQ(manager->GroupAlpha(), 0);
}

TEST_F(LoadingStartTest, StartsTheSdkAndShowsTheFirstAdvertOnceItHasLoaded) {
    EXPECT_EQ(sdk().initializeCalls, 1);
    Step(0.05f);
    EXPECT_EQ(sdk().loads, std::vector<int>{0}) << "loaded once the SDK is ready";
    EXPECT_EQ(sdk().shows, 1) << "the first advert after launch shows at once";
    sdk().Dismiss();
    Step(0.05f);
    EXPECT_EQ(sdk().loads, (std::vector<int>{0, 0})) << "the next one loads after a close";
    EXPECT_EQ(sdk().shows, 1);
}

TEST_F(LoadingStartTest, ResumingShowsAnAdvertUnlessTheGamesOwnAdvertClearedTheFlag) {
    Step(0.05f);
    sdk().Dismiss(); // the launch advert
    Step(0.05f);
    AppOpenAdManager& ads = *AppOpenAdManager::Instance();
    struct Resume {
        bool fromOwnAdvert; // the ad manager cleared the flag before showing a video
        bool dismissAfter;
        int shows;
    };
    // Starts at 1 for the launch advert; the running total after each resume is 2, 2, 3, 3.
    int expected = 1, i = 0;
    // The third advert is left open on purpose, so the fourth resume finds it still showing and
    // adds none.
    for (Resume r : {Resume{false, true, 1}, Resume{true, false, 0}, Resume{false, false, 1},
                     Resume{false, true, 0}}) {
        SCOPED_TRACE(++i);
        if (r.fromOwnAdvert) ads.IsShowAds = false;
        engine.SetApplicationPaused(true);
        EXPECT_EQ(sdk().shows, expected) << "pausing shows nothing";
        engine.SetApplicationPaused(false);
        Step(0.05f);
        expected += r.shows;
        EXPECT_EQ(sdk().shows, expected) << "the last resume comes while one is on screen";
        // The flag is back on after every resume, so clearing it skips one advert and not the
        // later ones.
        EXPECT_TRUE(ads.IsShowAds);
        if (r.dismissAfter) sdk().Dismiss();
        Step(0.05f);
    }
}

} // namespace
