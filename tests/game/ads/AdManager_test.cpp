// The advert facade and the mediation controller in the running game, against the scripted ad
// network: rewarded answers, payouts delivered on the main thread, paid once and dropped with
// their owner, the shows by id, the pause and the refusals while an advert is up, the load
// retries, what goes to attribution and revenue reporting; the consent asked on a fresh
// install; and the desktop's video through the engine's frames.
#include "support/GameHarness.h"
#include "support/Scenes.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/ui/Button.h"
#include "game/ads/AdConsent.h"
#include "game/ads/AdManager.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/ads/MaxMediationController.h"
#include "game/core/GameContext.h"
#include "game/ui/PopupAdConsent.h"
#include "platform/DesktopServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using drift::platform::AdEvent;
using drift::platform::AdFormat;
using drift::test::GameHarness;

namespace {

// Brings a whole headless game to its lobby for each test, with a scripted ad network behind the
// real advert code. A test asks AdManager for an advert, makes the network report what happened,
// then steps the game, since reports take effect in a frame and not at the call. Startup already
// leaves loads, a banner show and analytics events in the fakes' lists, so tests clear those lists
// or filter them before judging what a request did.
class AdManagerTest : public ::testing::Test {
protected:
    GameHarness game;
    drift::GameObject* owner = nullptr;
    std::vector<int> paid;

    void SetUp() override {
        // A fatal failure here keeps the test body from running, so the bodies can use
        // AdManager::Instance and owner without checking them.
        ASSERT_TRUE(game.WaitForLobby());
        ASSERT_NE(AdManager::Instance, nullptr);
        owner = drift::GameObject::Create("RewardOwner");
    }
    AdManager& ads() { return *AdManager::Instance; }
    drift::platform::FakeAdMediation& network() { return game.fakes().ads(); }
    // Appends each amount instead of setting a flag, so a double payment shows up as two entries
    // and a wrong amount is seen too. The owner that goes with it in the callback decides whether
    // it still runs.
    std::function<void(int)> Record() {
        return [this](int amount) { paid.push_back(amount); };
    }
    // Searches from the newest show back and skips banners, which the network records in the same
    // list. Shows of Banner, Rewarded, Banner give Rewarded; an empty list or banners alone give
    // nullopt.
    std::optional<AdFormat> LastFullScreenShown() {
        for (auto it = network().shows.rbegin(); it != network().shows.rend(); ++it)
            if (it->format != AdFormat::Banner) return it->format;
        return std::nullopt;
    }
};

// Needs no step of its own: the calls it counts were all made while SetUp waited for the lobby.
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
    // Starts at -1 so that a handler that never ran cannot be mistaken for one that ran before the
    // event was logged, which would leave 0.
    int watchEventsAtPayout = -1;
    drift::Callback<void(int)> handler(*owner, [&](int amount) {
        paid.push_back(amount);
        handledOn = std::this_thread::get_id();
        // The count is read inside the handler because only there does it show the order; after
        // the frame it would be 1 whichever came first.
        watchEventsAtPayout = game.fakes().analytics().Count("event_watch_video");
    });
    EXPECT_EQ(ads().ShowAdsReward(std::move(handler), "video_hint"),
              RewardAdStatus::ShowVideoReward);
    EXPECT_EQ(LastFullScreenShown(), AdFormat::Rewarded);
    EXPECT_EQ(network().shows.back().placement, "video_hint");
    EXPECT_FALSE(AppOpenAdManager::Instance()->IsShowAds)
        << "coming back from the video brings no app-open advert";

    // Joining at once means the network has finished reporting before the next check, so an empty
    // list proves the payout is waiting for a frame and not that the thread is late. It also keeps
    // the two threads from touching the list together.
    std::thread([&] { network().PayOut(); }).join();
    EXPECT_TRUE(paid.empty()) << "nothing runs on the SDK's thread";
    game.Step();
    EXPECT_EQ(paid, std::vector<int>{1});
    EXPECT_EQ(handledOn, std::this_thread::get_id());
    EXPECT_EQ(watchEventsAtPayout, 1) << "\"event_watch_video\" comes before the handler";
    // Taking the last event relies on nothing else being logged after the payout in that frame.
    const auto& watch = game.fakes().analytics().events.back();
    ASSERT_EQ(watch.params.size(), 1u);
    EXPECT_EQ(ToString(watch.params[0]), "watch_video=video_hint");
}

TEST_F(AdManagerTest, APayoutForAnOwnerDestroyedInTheMeantimeIsDropped) {
    ads().ShowAdsReward({*owner, Record()}, "video_hint");
    // The step that follows gives the destruction a frame to finish before the payout arrives. The
    // missing analytics event below shows that the whole payout is dropped, not just the call to
    // the handler.
    drift::Object::Destroy(owner);
    game.Step();
    network().PayOut();
    game.Step();
    EXPECT_TRUE(paid.empty());
    EXPECT_EQ(game.fakes().analytics().Count("event_watch_video"), 0);
}

// One game serves all the rows, so each row has to set the three availability flags itself and
// leave no advert on screen for the next one.
TEST_F(AdManagerTest, ARewardedRequestAnswersWithWhatTheNetworkHasAtOnce) {
    struct Case {
        const char* name;
        // The rows fill these by position: online, rewardedReady, interstitialReady, isAutoLog.
        // The offline rows keep both formats ready to show that the missing connection decides
        // first. The quiet rows differ from their partners only in isAutoLog and expect the same
        // status with no events.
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
        // Clearing the three lists limits the checks to this row's request. Without it the first
        // row would see events from startup, and loads.front() below would be an old load.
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
        // Covers the rows where a connected player has no video ready, whether an interstitial
        // took its place or nothing did. As the list was just cleared, its first entry is the
        // first load this request started.
        if (c.online && !c.rewardedReady) {
            ASSERT_FALSE(network().loads.empty());
            EXPECT_EQ(network().loads.front(), AdFormat::Interstitial)
                << "the fallback format is loaded";
        }
        // An interstitial in the video's place closes without paying.
        network().Close();
        // The close has to be delivered before the next row, or its request would be refused
        // because an advert is still up. In the row with a video, it also shows that closing
        // without a reward pays nothing.
        game.Step();
        EXPECT_TRUE(paid.empty());
    }
}

// The id picks what is shown: 0 no advert, 1 the interstitial, 2 the rewarded video; the other ids
// tried are refused. The result tells whether the request was met, so 0 succeeds while 1 fails
// with no interstitial ready.
TEST_F(AdManagerTest, ShowsByIdActOnNoAdvertTheInterstitialAndTheVideoOnly) {
    network().SetReady(AdFormat::Interstitial, false);
    EXPECT_FALSE(ads().ShowInterstitial("end_game_win", 1));
    EXPECT_EQ(network().loads.back(), AdFormat::Interstitial) << "a load is started instead";
    EXPECT_TRUE(ads().ShowInterstitial("end_game_win", 0)) << "no advert: nothing to wait for";
    for (int id : {3, 4, -1})
        EXPECT_FALSE(ads().ShowInterstitial("end_game_win", id)) << id;
    // None of the calls so far may have reached the screen, including the one for id 0 that
    // returned true.
    EXPECT_EQ(LastFullScreenShown(), std::nullopt);
    EXPECT_TRUE(ads().ShowInterstitial("video_hint", 2));
    EXPECT_EQ(LastFullScreenShown(), AdFormat::Rewarded);
}

TEST_F(AdManagerTest, ARewardReportedTwiceForOneShowPaysOnce) {
    ads().ShowAdsReward({*owner, Record()}, "video_hint");
    game.Step();
    // Reports a reward by hand before PayOut reports its own, so two rewards for one show arrive
    // in the same frame. The single analytics event below shows that the second is ignored
    // entirely.
    network().Emit({.kind = AdEvent::Kind::RewardReceived, .format = AdFormat::Rewarded});
    network().PayOut();
    game.Step();
    EXPECT_EQ(paid, std::vector<int>{1});
    EXPECT_EQ(game.fakes().analytics().Count("event_watch_video"), 1);
}

TEST_F(AdManagerTest, TheGameIsPausedAndOtherAdvertsRefusedWhileOneIsOnScreen) {
    // A volume other than 1 tells restoring the player's own level apart from resetting to full.
    drift::AudioSystem::Get().masterVolume = 0.8f;
    ASSERT_EQ(ads().ShowAdsReward({*owner, Record()}, "video_hint"), RewardAdStatus::ShowVideoReward);
    // No frame has run since the first request, so the refusal has to come from the request itself
    // and cannot wait for the network to report the advert as displayed.
    EXPECT_EQ(ads().ShowAdsReward({*owner, Record()}, "video_skip_level"),
              RewardAdStatus::NoVideoNoInterstitialReward)
        << "asked before the first one is even displayed";
    // The pause and the silence come with this frame, when the displayed report is handled.
    game.Step();
    EXPECT_EQ(drift::Time::timeScale(), 0);
    EXPECT_EQ(drift::AudioSystem::Get().masterVolume, 0);
    EXPECT_FALSE(ads().ShowInterstitial("end_game_win", 1));
    AppOpenAdManager& appOpen = *AppOpenAdManager::Instance();
    // Set by hand so that an advert is available, which leaves the one on screen as the reason for
    // the refusal.
    appOpen.adLoaded = true;
    appOpen.ShowAdIfAvailable();
    EXPECT_EQ(game.fakes().appOpenAds().shows, 0) << "no app-open advert over it either";
    // Counts what reached the network, since a refused request could return the right status and
    // still have shown something.
    std::size_t fullScreenShows = 0;
    for (const auto& shown : network().shows)
        fullScreenShows += shown.format != AdFormat::Banner;
    EXPECT_EQ(fullScreenShows, 1u);

    network().PayOut();
    game.Step();
    EXPECT_EQ(paid, std::vector<int>{1});
    EXPECT_EQ(drift::Time::timeScale(), 1) << "resumed when it closed";
    EXPECT_FLOAT_EQ(drift::AudioSystem::Get().masterVolume, 0.8f);
    EXPECT_TRUE(ads().ShowInterstitial("end_game_win", 1));
}

TEST_F(AdManagerTest, FailedLoadsAreRetriedAfterGrowingDelaysUntilOneSucceeds) {
    network().SetReady(AdFormat::Interstitial, false);
    auto loadsSoFar = [&] {
        return std::count(network().loads.begin(), network().loads.end(), AdFormat::Interstitial);
    };
    // The seconds between one failed load and the next, over seven failures in a row.
    auto delays = [&](int failures) {
        // The direct load makes the count before + 1, so the first retry is the load that takes it
        // past that. Setting before to the count less one then waits for the next load in the same
        // way. One frame is taken off for the delivery of the failure: 121 frames give 120 / 60 =
        // 2 seconds. The limit of 12000 frames, 200 seconds, applies to each gap and exceeds the
        // longest wait of 64, so a retry that never comes ends in a short list and not in a hang.
        std::vector<int> seconds;
        long before = loadsSoFar();
        ads().MaxMediation->LoadInterstitial();
        int frames = 0;
        while (static_cast<int>(seconds.size()) < failures && frames < 60 * 200) {
            game.Step();
            ++frames;
            if (loadsSoFar() > before + 1) {
                before = loadsSoFar() - 1;
                seconds.push_back(static_cast<int>(std::lround((frames - 1) / 60.0)));
                frames = 0;
            }
        }
        return seconds;
    };
    // Starts from a known attempt, whatever startup left. The waits double from 2 seconds and stay
    // at 64 from the sixth failure on.
    ads().MaxMediation->interstitialRetryAttempt = 0;
    EXPECT_EQ(delays(7), (std::vector<int>{2, 4, 8, 16, 32, 64, 64}));

    network().SetReady(AdFormat::Interstitial, true);
    // Outlasts the longest wait of 64 seconds, so a retry still pending has time to run and
    // succeed.
    game.StepSeconds(65);
    EXPECT_EQ(ads().MaxMediation->interstitialRetryAttempt, 0) << "a load success starts again";
    network().SetReady(AdFormat::Interstitial, false);
    EXPECT_EQ(delays(2), (std::vector<int>{2, 4}));
    // The two failures just measured have raised the attempt count, so the 0 below comes from the
    // click.
    network().Emit({.kind = AdEvent::Kind::Clicked, .format = AdFormat::Interstitial});
    game.Step();
    EXPECT_EQ(ads().MaxMediation->interstitialRetryAttempt, 0) << "so does a click";
}

// Feeds reports in directly, with no show before them, and checks where each one goes: the display
// and the clicks to attribution, the revenue to analytics. The Hidden report adds to neither list.
TEST_F(AdManagerTest, ClicksImpressionsAndPaidImpressionsAreReported) {
    auto& attribution = game.fakes().attribution();
    attribution.events.clear();
    game.fakes().analytics().events.clear();
    network().Emit({.kind = AdEvent::Kind::Displayed, .format = AdFormat::Interstitial});
    network().Emit({.kind = AdEvent::Kind::Clicked, .format = AdFormat::Interstitial});
    network().Emit({.kind = AdEvent::Kind::Clicked, .format = AdFormat::Rewarded});
    network().Emit({.kind = AdEvent::Kind::Hidden, .format = AdFormat::Interstitial});
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner})
        network().Emit({.kind = AdEvent::Kind::RevenuePaid,
                        .format = format,
                        .placement = "p",
                        .adUnit = "unit",
                        .networkName = "net",
                        .revenue = 0.0023456});
    game.Step();

    using Values = std::map<std::string, std::string>;
    ASSERT_EQ(attribution.events.size(), 3u);
    EXPECT_EQ(attribution.events[0].name, "event_interstitial_ad_impression");
    EXPECT_EQ(attribution.events[0].values,
              (Values{{"event_interstitial_ad_impression", "event_interstitial_ad_impression"}}));
    EXPECT_EQ(attribution.events[1].name, "event_interstitial_ad_clicked");
    EXPECT_EQ(attribution.events[1].values,
              (Values{{"interstitial_ad_clicked", "interstitial_ad_clicked"}}));
    EXPECT_EQ(attribution.events[2].name, "event_video_reward_clicked");
    EXPECT_EQ(attribution.events[2].values, (Values{{"clicked_video", "clicked_video"}}));

    std::vector<std::string> formats;
    for (const auto& event : game.fakes().analytics().events) {
        ASSERT_EQ(event.name, "ad_impression_tavrel");
        std::map<std::string, std::string> params;
        // ToString gives name=value, so cutting the name and one more character leaves the value:
        // "currency=USD" loses 9 characters and becomes "USD".
        for (const auto& p : event.params)
            params[p.name] = ToString(p).substr(p.name.size() + 1);
        EXPECT_EQ(params["currency"], "USD");
        // Read as a double from the fifth parameter and not from its text, which might be rounded.
        // The position therefore matters here, unlike for the parameters looked up by name.
        EXPECT_EQ(std::get<double>(event.params[4].value), 0.0023456) << "the revenue, unrounded";
        EXPECT_EQ(params["country_code"], "US");
        EXPECT_EQ(params["ad_unit_name"], "unit");
        formats.push_back(params["ad_format"]);
    }
    // Comparing the whole list also proves that there were exactly three events in the order sent;
    // with no events the loop above would check nothing.
    EXPECT_EQ(formats, (std::vector<std::string>{"interstitial", "video_reward", "banner"}));
}

TEST_F(AdManagerTest, TheRegistryKeepsTheFirstAdManagerAndShowsByIdFollowTheListeners) {
    // The cast makes both sides pointers to the interface, the type the registry holds.
    EXPECT_EQ(SdkManager::Instance().AdsManager, static_cast<IAdsManager*>(&ads()));
    drift::GameObject* second = drift::GameObject::Create("SecondAdManager");
    second->AddComponent<AdManager>();
    game.Step();
    EXPECT_EQ(game.FindByName("SecondAdManager"), nullptr) << "a second one destroys itself";
    EXPECT_EQ(AdManager::Instance, &ads());
    EXPECT_EQ(SdkManager::Instance().AdsManager, static_cast<IAdsManager*>(&ads()));

    int closed = 0;
    // No step comes between this call and the check, so the closed handler must run inside the
    // call.
    EXPECT_TRUE(ads().ShowInterstitial("p", 0, nullptr, [&] { ++closed; }, nullptr, nullptr));
    EXPECT_EQ(closed, 1) << "no advert: closed at once";
    // These three calls are expected to throw, so a caller that starts to rely on one finds out at
    // once.
    EXPECT_THROW(ads().LoadInterstitial(), std::logic_error);
    EXPECT_THROW(ads().OnBack(), std::logic_error);
    EXPECT_THROW(ads().GetBannerHeight(), std::logic_error);
}

TEST_F(AdManagerTest, ComingBackFromTheGamesOwnAdvertShowsNoAppOpenAdvertTheNextReturnDoes) {
    AppOpenAdManager& appOpen = *AppOpenAdManager::Instance();
    appOpen.isFirtShow = true; // the launch advert has been and gone
    appOpen.LoadAd();
    game.Step();
    ASSERT_TRUE(appOpen.IsAdAvailable());
    // IsShowAds false skips one return only: the rule sets it back to true afterwards. The
    // interstitial clears it, so the first resume shows nothing and the second shows the advert.
    auto resume = [&] {
        // The start overlay's resume rule.
        if (appOpen.IsShowAds) appOpen.ShowAdIfAvailable();
        appOpen.IsShowAds = true;
        game.Step();
    };
    ASSERT_TRUE(ads().ShowInterstitial("end_game_win", 1));
    network().Close();
    game.Step(2);
    resume();
    EXPECT_EQ(game.fakes().appOpenAds().shows, 0);
    resume();
    EXPECT_EQ(game.fakes().appOpenAds().shows, 1);
}

TEST(AdConsentTest, AFreshInstallAsksBeforeAnyAdvertSdkStartsAndTheAnswerIsPassedOn) {
    drift::test::HarnessOptions options;
    options.askAdConsent = true;
    options.game.startOverlaySeconds = 1;
    GameHarness game(options);
    ASSERT_TRUE(game.WaitForLobby());
    PopupAdConsent* popup = PopupAdConsent::Find();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isShow());
    // The lobby is already up at this point, so reaching it does not start either SDK while the
    // question is open.
    EXPECT_EQ(game.fakes().ads().initializeCalls, 0);
    EXPECT_EQ(game.fakes().appOpenAds().initializeCalls, 0);

    ASSERT_TRUE(game.TapObject(popup->btnPrivacy->gameObject()));
    EXPECT_EQ(game.fakes().urls().opened.back(), "https://lumo-vantor.example/drift/privacy");
    ASSERT_TRUE(game.TapObject(popup->btnNo->gameObject()));
    game.Step(3);
    EXPECT_FALSE(popup->isShow());
    // The default of -1 separates a stored refusal, 0, from no answer at all.
    EXPECT_EQ(game.settings().GetInt(AdConsent::kKey, -1), 0);
    EXPECT_EQ(game.fakes().ads().consent, false);
    EXPECT_EQ(game.fakes().appOpenAds().consent, false);
    EXPECT_EQ(game.fakes().analytics().adPersonalization, false);
    EXPECT_EQ(game.fakes().ads().initializeCalls, 1);
    EXPECT_EQ(game.fakes().appOpenAds().initializeCalls, 1);

    // Takes effect without a frame in between: a later change of mind goes straight to an SDK that
    // is already running.
    AdConsent::Set(true); // as the settings screen will
    EXPECT_EQ(game.fakes().ads().consent, true);
    EXPECT_TRUE(AdConsent::IsPersonalised());
}

// Uses the desktop's own advert services instead of the fakes, so it builds the engine and a small
// scene by hand. Adverts load with no delay and the video lasts one second.
TEST(DesktopAdverts, AVideoInTheGamePausesItAndPaysOnlyAfterItsCountdown) {
    auto services = drift::platform::MakeDesktopServices(drift::platform::PlatformSettings::Load(
        "", nullptr, {"ads_load_seconds=0", "ads_video_seconds=1"}));
    drift::Engine engine;
    // The answer is stored before Init, so the adverts can start without the consent question.
    drift::Settings::Main().SetInt(AdConsent::kKey, 1);
    GameContext::Install(engine, *services);
    drift::test::LoadScene(engine, [] {
        drift::GameObject* object = drift::GameObject::Create("AdManager");
        object->AddComponent<MaxMediationController>();
        object->AddComponent<AdManager>();
    });
    // Turns seconds into frames at 60 a second; adding a half rounds to the nearest frame instead
    // of cutting down. 0.9 gives 54 frames and 0.2 gives 12.
    auto Seconds = [&](float s) { engine.StepFrames(static_cast<int>(s * 60 + 0.5f)); };
    AdManager::Instance->Init();
    Seconds(0.1f);
    drift::GameObject* owner = drift::GameObject::Create("RewardOwner");
    std::vector<int> paid;
    ASSERT_EQ(AdManager::Instance->ShowAdsReward(
                  {*owner, [&](int amount) { paid.push_back(amount); }}, "test"),
              RewardAdStatus::ShowVideoReward);
    // 54 frames stop short of the one-second countdown and the 12 below pass it, at 66. Game time
    // stands still meanwhile, so a countdown that used scaled time would never end.
    Seconds(0.9f);
    EXPECT_EQ(drift::Time::timeScale(), 0) << "paused while the video plays";
    EXPECT_TRUE(paid.empty());
    Seconds(0.2f);
    EXPECT_EQ(paid, std::vector<int>{1}) << "paid when the countdown ends, in real time";
    drift::GameObject* close = drift::GameObject::Find("BtnCloseAdvert");
    ASSERT_NE(close, nullptr);
    // The reward was paid with the advert still open; the game resumes only after this close.
    close->GetComponent<drift::Button>()->Click();
    Seconds(0.1f);
    EXPECT_EQ(drift::Time::timeScale(), 1);
}

} // namespace
