// The start overlay's fill and fade, and app-open adverts on resume.
#include "game/core/LoadingStartManager.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the mobile ads SDK and the app-open advert manager.
class FakeAppOpenAds : public IAppOpenAdManager {
public:
    std::function<void()> pendingInit;
    int loads = 0, shows = 0;
    bool ready = true;
    bool isShowAds = true;
    void InitializeMobileAds(std::function<void()> onInitialized) override {
        pendingInit = std::move(onInitialized);
    }
    void LoadAd() override { ++loads; }
    void ShowAdIfAvailable() override {
        if (ready) ++shows;
    }
    bool IsShowAds() const override { return isShowAds; }
    void SetIsShowAds(bool v) override { isShowAds = v; }
};

class LoadingStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadingStartManager::appOpenAds = &ads;
        engine.SetBuildList(
            {{"Main", [this](drift::Scene&) { manager = &LoadingStartManager::Build(); }}});
        engine.LoadSceneAsync(0, drift::LoadSceneMode::Single);
        engine.StepFrames(1);
    }
    void TearDown() override { LoadingStartManager::appOpenAds = nullptr; }
    void Step(float seconds) { engine.StepFrames(static_cast<int>(seconds * 60 + 0.5f)); }

    FakeAppOpenAds ads;
    drift::Engine engine;
    LoadingStartManager* manager = nullptr;
};

TEST_F(LoadingStartTest, FillsOverFiveSecondsThenFadesOutAndHides) {
    ASSERT_NE(manager, nullptr);
    drift::Image& bar = *manager->imgLoading;
    drift::GameObject& group = *manager->group;
    Step(2.5f);
    EXPECT_GT(bar.fillAmount, 0.5f);
    EXPECT_LT(bar.fillAmount, 1.0f);
    EXPECT_TRUE(group.activeSelf());
    Step(2.55f);
    EXPECT_FLOAT_EQ(bar.fillAmount, 1);
    EXPECT_TRUE(group.activeSelf()) << "fading";
    EXPECT_LT(manager->GroupAlpha(), 1.0f);
    EXPECT_LT(bar.color.a, 1.0f) << "the whole group fades";
    Step(0.2f);
    EXPECT_FALSE(group.activeSelf());
    EXPECT_FLOAT_EQ(manager->GroupAlpha(), 0);
}

TEST_F(LoadingStartTest, LoadsAnAppOpenAdvertOnceTheSdkIsReady) {
    ASSERT_TRUE(ads.pendingInit);
    EXPECT_EQ(ads.loads, 0);
    ads.pendingInit();
    EXPECT_EQ(ads.loads, 1);
}

TEST_F(LoadingStartTest, ResumingShowsAnAdvertUnlessSomethingClearedTheFlag) {
    struct Step {
        bool clearFirst;
        bool ready;
        int shows;
    };
    int expected = 0;
    for (Step s : {Step{false, true, 1}, Step{false, true, 1}, Step{true, true, 0},
                   Step{false, true, 1}, Step{false, false, 0}}) {
        if (s.clearFirst) ads.isShowAds = false;
        ads.ready = s.ready;
        engine.SetApplicationPaused(true);
        EXPECT_EQ(ads.shows, expected) << "pausing shows nothing";
        engine.SetApplicationPaused(false);
        expected += s.shows;
        EXPECT_EQ(ads.shows, expected);
        EXPECT_TRUE(ads.isShowAds);
    }
}

} // namespace
