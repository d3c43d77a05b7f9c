// The advert facade in the running game, against the scripted ad network: rewarded answers,
// payouts delivered on the main thread and dropped with their owner, the shows by id; and the
// desktop's video through the engine's frames.
#include "support/GameHarness.h"
#include "support/Scenes.h"

#include "engine/core/Engine.h"
#include "game/ads/AdManager.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/core/GameContext.h"
#include "platform/DesktopServices.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

using drift::platform::AdFormat;
using drift::test::GameHarness;

namespace {

class AdManagerTest : public ::testing::Test {
protected:
    GameHarness game;
    drift::GameObject* owner = nullptr;
    std::vector<int> paid;

    void SetUp() override {
        ASSERT_TRUE(game.WaitForLobby());
        ASSERT_NE(AdManager::Instance, nullptr);
        owner = drift::GameObject::Create("RewardOwner");
    }
    AdManager& ads() { return *AdManager::Instance; }
    drift::platform::FakeAdMediation& network() { return game.fakes().ads(); }
    std::function<void(int)> Record() {
        return [this](int amount) { paid.push_back(amount); };
    }
    std::optional<AdFormat> LastFullScreenShown() {
        for (auto it = network().shows.rbegin(); it != network().shows.rend(); ++it)
            if (it->format != AdFormat::Banner) return it->format;
        return std::nullopt;
    }
};

TEST_F(AdManagerTest, TheGameStartsTheNetworkOnceLoadsItsFormatsAndShowsTheBanner) {
    EXPECT_EQ(network().initializeCalls, 1);
    EXPECT_EQ(network().userId, game.fakes().attribution().DeviceId());
    EXPECT_NE(std::find(network().loads.begin(), network().loads.end(), AdFormat::Rewarded),
              network().loads.end());
    ASSERT_FALSE(network().shows.empty());
    EXPECT_EQ(network().shows[0].format, AdFormat::Banner);
}

TEST_F(AdManagerTest, APayoutFromAnSdkThreadReachesTheHandlerOnTheMainThreadAtTheNextFrame) {
    std::thread::id handledOn;
    int watchEventsAtPayout = -1;
    drift::Callback<void(int)> handler(*owner, [&](int amount) {
        paid.push_back(amount);
        handledOn = std::this_thread::get_id();
        watchEventsAtPayout = game.fakes().analytics().Count("event_watch_video");
    });
    EXPECT_EQ(ads().ShowAdsReward(std::move(handler), "video_hint"),
              RewardAdStatus::ShowVideoReward);
    EXPECT_EQ(LastFullScreenShown(), AdFormat::Rewarded);
    EXPECT_EQ(network().shows.back().placement, "video_hint");
    EXPECT_FALSE(AppOpenAdManager::Instance()->IsShowAds)
        << "coming back from the video brings no app-open advert";

    std::thread([&] { network().PayOut(); }).join();
    EXPECT_TRUE(paid.empty()) << "nothing runs on the SDK's thread";
    game.Step();
    EXPECT_EQ(paid, std::vector<int>{1});
    EXPECT_EQ(handledOn, std::this_thread::get_id());
    EXPECT_EQ(watchEventsAtPayout, 1) << "\"event_watch_video\" comes before the handler";
    const auto& watch = game.fakes().analytics().events.back();
    ASSERT_EQ(watch.params.size(), 1u);
    EXPECT_EQ(ToString(watch.params[0]), "watch_video=video_hint");
}

TEST_F(AdManagerTest, APayoutForAnOwnerDestroyedInTheMeantimeIsDropped) {
    ads().ShowAdsReward({*owner, Record()}, "video_hint");
    drift::Object::Destroy(owner);
    game.Step();
    network().PayOut();
    game.Step();
    EXPECT_TRUE(paid.empty());
    EXPECT_EQ(game.fakes().analytics().Count("event_watch_video"), 0);
}

TEST_F(AdManagerTest, ARewardedRequestAnswersWithWhatTheNetworkHasAtOnce) {
    struct Case {
        const char* name;
        bool online, rewardedReady, interstitialReady, isAutoLog;
        RewardAdStatus status;
        std::optional<AdFormat> shown;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"offline",
         false,
         true,
         true,
         true,
         RewardAdStatus::NoInternet,
         std::nullopt,
         {"Monetize_reward_no_internet", "Monetize_interstitial_no_internet"}},
        {"offline, quiet", false, true, true, false, RewardAdStatus::NoInternet, std::nullopt, {}},
        {"a video",
         true,
         true,
         true,
         true,
         RewardAdStatus::ShowVideoReward,
         AdFormat::Rewarded,
         {}},
        {"an interstitial instead",
         true,
         false,
         true,
         true,
         RewardAdStatus::ShowInterstitialReward,
         AdFormat::Interstitial,
         {"Monetize_no_reward"}},
        {"nothing",
         true,
         false,
         false,
         true,
         RewardAdStatus::NoVideoNoInterstitialReward,
         std::nullopt,
         {"Monetize_no_reward", "Monetize_no_interstitial", "Monetize_no_reward_no_interstitial"}},
        {"nothing, quiet",
         true,
         false,
         false,
         false,
         RewardAdStatus::NoVideoNoInterstitialReward,
         std::nullopt,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.fakes().analytics().events.clear();
        network().shows.clear();
        network().loads.clear();
        game.fakes().network().reachable = c.online;
        network().SetReady(AdFormat::Rewarded, c.rewardedReady);
        network().SetReady(AdFormat::Interstitial, c.interstitialReady);

        EXPECT_EQ(ads().ShowAdsReward({*owner, Record()}, "video_skip_level", c.isAutoLog),
                  c.status);
        EXPECT_EQ(LastFullScreenShown(), c.shown);
        EXPECT_EQ(game.fakes().analytics().Names(), c.events);
        if (c.online && !c.rewardedReady) {
            ASSERT_FALSE(network().loads.empty());
            EXPECT_EQ(network().loads.front(), AdFormat::Interstitial)
                << "the fallback format is loaded";
        }
        // An interstitial in the video's place closes without paying.
        network().Close();
        game.Step();
        EXPECT_TRUE(paid.empty());
    }
}

TEST_F(AdManagerTest, ShowsByIdActOnNoAdvertTheInterstitialAndTheVideoOnly) {
    network().SetReady(AdFormat::Interstitial, false);
    EXPECT_FALSE(ads().ShowInterstitial("end_game_win", 1));
    EXPECT_EQ(network().loads.back(), AdFormat::Interstitial) << "a load is started instead";
    EXPECT_TRUE(ads().ShowInterstitial("end_game_win", 0)) << "no advert: nothing to wait for";
    for (int id : {3, 4, -1})
        EXPECT_FALSE(ads().ShowInterstitial("end_game_win", id)) << id;
    EXPECT_EQ(LastFullScreenShown(), std::nullopt);
    EXPECT_TRUE(ads().ShowInterstitial("video_hint", 2));
    EXPECT_EQ(LastFullScreenShown(), AdFormat::Rewarded);
}

TEST(DesktopAdverts, AVideoPaysOutASecondLaterInRealTimeEvenWhileTheGameIsPaused) {
    auto services = drift::platform::MakeDesktopServices(drift::platform::PlatformSettings{});
    drift::Engine engine;
    GameContext::Install(engine, *services);
    drift::test::LoadScene(
        engine, [] { drift::GameObject::Create("AdManager")->AddComponent<AdManager>(); });
    auto Seconds = [&](float s) { engine.StepFrames(static_cast<int>(s * 60 + 0.5f)); };
    drift::GameObject* owner = drift::GameObject::Create("RewardOwner");
    std::vector<int> paid;
    EXPECT_EQ(AdManager::Instance->ShowAdsReward(
                  {*owner, [&](int amount) { paid.push_back(amount); }}, "test"),
              RewardAdStatus::ShowVideoReward);
    drift::Time::SetTimeScale(0);
    Seconds(0.9f);
    EXPECT_TRUE(paid.empty());
    Seconds(0.2f);
    drift::Time::SetTimeScale(1);
    EXPECT_EQ(paid, std::vector<int>{1});
}

} // namespace
