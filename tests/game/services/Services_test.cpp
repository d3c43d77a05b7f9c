// The game services' start-up (dependency check, readiness, user properties), the remote
// values it gates, and HTTP answers delivered by the installed game.
#include "engine/core/Clock.h"
#include "engine/core/Object.h"
#include "engine/core/Settings.h"
#include "game/ads/AdConsent.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/services/Analytics.h"
#include "game/services/GameService.h"
#include "game/services/TavrelRemoteConfig.h"
#include "platform/FakeServices.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <string>

namespace {

using drift::platform::DependencyStatus;
using drift::platform::TaskOutcome;
using drift::test::GameHarness;
using drift::test::HarnessOptions;

// Takes the game services through start-up and checks what a successful dependency check switches
// on: analytics, user properties, attribution and remote configuration. Many tests build the
// harness with installation deferred, so that the fakes can be prepared first; they then install
// the game, step a frame and wait for readiness. Before that point events are dropped and remote
// reads give the caller's default, and the tests look at both sides of it. Others check event
// texts and the conversion of remote values, and the last one steps a bare engine to show that
// HTTP answers arrive with the frames.
HarnessOptions Deferred() {
    HarnessOptions options;
    options.install = false;
    return options;
}

// Turns a calendar date into a time point at local noon, well away from midnight, so the day can't
// slip. It shifts the fields to the ranges of `std::tm`: 1 February 2027 becomes year 127, month
// 1, day 1. A negative `tm_isdst` leaves daylight saving to `mktime`.
std::chrono::system_clock::time_point LocalNoon(int year, int month, int day) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

TEST(GameService, ADoneCheckStartsAnalyticsAndTheRemoteConfigurationOnALaterFrame) {
    // The date is set before the game exists, because start-up derives the last-login property
    // from it.
    drift::WallClock::Set(LocalNoon(2027, 2, 1));
    GameHarness game(Deferred());
    game.Install();
    // One frame is enough for the check to be asked for but not for its answer to be handled,
    // which lets the test see the state in between.
    game.Step();
    GameService* services = GameService::Instance();
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(game.fakes().gameServices().checks, 1);
    EXPECT_FALSE(services->AnalyticsInitialized) << "the answer reaches the game a frame later";
    ASSERT_TRUE(game.WaitForServices());
    EXPECT_EQ(services->checkState, ServicesCheck::Done);

    auto& analytics = game.fakes().analytics();
    EXPECT_TRUE(analytics.collectionEnabled);
    EXPECT_EQ(analytics.sessionTimeout, std::chrono::minutes(30));
    EXPECT_EQ(analytics.userProperties.at("last_login"), "32") << "1 February";
    EXPECT_EQ(analytics.userProperties.at("app_version"), "20005");
    // Compared with the level the running game holds and not with a fixed number, so the test does
    // not depend on the starting level.
    EXPECT_EQ(analytics.userProperties.at("current_level"),
              std::to_string(game.gameManager()->dataLevel.level));
    EXPECT_TRUE(game.fakes().attribution().started) << "the attribution object started it";
    auto& config = game.fakes().remoteConfig();
    EXPECT_EQ(config.setDefaultsCalls, 1);
    EXPECT_EQ(config.fetchCalls, 1);
    EXPECT_EQ(config.lastCacheExpiration, std::chrono::hours(3));
    // There is no fixture here to restore the shared clock, so the test does it at its end.
    drift::WallClock::UseSystem();
}

TEST(GameService, LastLoginIsTheDayOfTheYear) {
    // The day counts from 1: 1 January is "1", and 1 February is the 31 days of January plus one,
    // "32".
    EXPECT_EQ(GameService::LastLoginDay(LocalNoon(2027, 1, 1)), "1");
    EXPECT_EQ(GameService::LastLoginDay(LocalNoon(2027, 2, 1)), "32");
    EXPECT_EQ(GameService::LastLoginDay(LocalNoon(2028, 12, 31)), "366") << "a leap year";
}

// A platform whose dependencies are unusable, or whose check cannot even start: no event ever,
// every remote value at its default, and the game plays on.
TEST(GameService, AnErrorCheckKeepsAnalyticsSilentAndRemoteValuesAtTheirDefaults) {
    // Both ways of failing must end alike: an answer that the dependencies are missing, and an
    // exception thrown by the asking itself.
    for (bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "the check throws" : "dependencies missing");
        GameHarness game(Deferred());
        game.fakes().gameServices().status = DependencyStatus::UnavailableMissing;
        game.fakes().gameServices().throwWhenAsked = throws;
        // The fake service does hold these values. Reading the defaults further down therefore
        // shows that the game withholds them after a failed check, not that they were absent.
        game.fakes().remoteConfig().SetActive("config_show_ads_inter", "true");
        game.fakes().remoteConfig().SetActive("config_show_rate_game", "5");
        game.Install();
        ASSERT_TRUE(game.WaitForLobby());
        game.Step(10);
        EXPECT_EQ(GameService::Instance()->checkState, ServicesCheck::Error);
        EXPECT_FALSE(GameService::Instance()->AnalyticsInitialized);
        // A level is won because that would log an event in a ready game; an empty event list
        // after an idle start would prove little.
        game.Play();
        game.gameManager()->CurrentLevelManager()->EndGame(LevelResult::Win);
        // Leaves two seconds of game time for a delayed report to show up before the lists are
        // checked.
        game.StepSeconds(2);
        EXPECT_TRUE(game.fakes().analytics().events.empty());
        EXPECT_TRUE(game.fakes().analytics().userProperties.empty());
        EXPECT_FALSE(game.fakes().analytics().collectionEnabled);
        EXPECT_FALSE(TavrelRemoteConfig::GetBoolConfig("config_show_ads_inter", false));
        EXPECT_EQ(TavrelRemoteConfig::GetIntConfig("config_show_rate_game", 1000), 1000);
        // A failed check must also keep the game from fetching remote values.
        EXPECT_EQ(game.fakes().remoteConfig().fetchCalls, 0);
    }
}

TEST(Analytics, NothingIsSentBeforeReadinessNorWithoutConsent) {
    struct Case {
        const char* name;
        int consent; // -1: never asked
        bool waitForServices;
        bool sent;
    };
    // Only "ready" has both consent and readiness. The first case lacks readiness alone, and the
    // last two lack consent, either refused or never given.
    for (Case c : {Case{"before readiness", 1, false, false}, Case{"ready", 1, true, true},
                   Case{"consent refused", 0, true, false}, Case{"never asked", -1, true, false}}) {
        SCOPED_TRACE(c.name);
        HarnessOptions options;
        options.install = false;
        options.askAdConsent = true;
        GameHarness game(options);
        // Written before the installation, so that start-up already finds the answer. For -1
        // nothing is stored, which is how "never asked" differs from a refusal stored as 0.
        if (c.consent >= 0) game.settings().SetInt(AdConsent::kKey, c.consent);
        game.Install();
        if (c.waitForServices) {
            ASSERT_TRUE(game.WaitForServices());
        }
        Analytics::LogEndGameWin(7);
        EXPECT_EQ(game.fakes().analytics().Count("level_win_007"), c.sent ? 1 : 0);
    }
}

TEST(Analytics, AWinBeforeReadinessIsLostAndTheSameWinLaterIsSent) {
    GameHarness game(Deferred());
    game.Install();
    game.Step();
    Analytics::LogEndGameWin(7);
    ASSERT_TRUE(game.WaitForServices());
    EXPECT_TRUE(game.fakes().analytics().events.empty()) << "events are not queued";
    Analytics::LogEndGameWin(7);
    // Comparing the complete list of names also shows that the earlier win was not sent late along
    // with this one.
    EXPECT_EQ(game.fakes().analytics().Names(), std::vector<std::string>{"level_win_007"});
}

TEST(Analytics, EveryEventCarriesItsNameAndParametersAsWritten) {
    GameHarness game;
    ASSERT_TRUE(game.WaitForServices());
    using Params = std::vector<std::string>;
    // `names` lists every event a call sends, in order, because one call can send two; `params`
    // describes only the last of them.
    struct Case {
        std::function<void()> log;
        std::vector<std::string> names;
        Params params; // of the last event
    };
    // Level numbers are padded to at least three digits and never cut: 7 gives 007, 42 gives 042
    // and 1234 stays 1234.
    const Case cases[] = {
        {[] { Analytics::LogTapToPlay(); }, {"tap_to_play"}, {}},
        {[] { Analytics::LogEndGameWin(7); }, {"level_win_007"}, {}},
        {[] { Analytics::LogEndGameLose(42); }, {"level_lose_042"}, {}},
        {[] { Analytics::LogEndGameWin(1234); }, {"level_win_1234"}, {}},
        {[] { Analytics::LogEventWatchVideo("video_hint"); },
         {"event_watch_video"},
         {"watch_video=video_hint"}},
        {[] { Analytics::LogRewardNoInternet(); },
         {"Monetize_reward_no_internet", "Monetize_interstitial_no_internet"},
         {}},
        {[] { Analytics::LogNoReward(); }, {"Monetize_no_reward"}, {}},
        {[] { Analytics::LogNoInterstitial(); }, {"Monetize_no_interstitial"}, {}},
        {[] { Analytics::LogNoRewardNoInterstitial(); },
         {"Monetize_no_reward_no_interstitial"},
         {}},
        {[] { Analytics::LogEventByName("custom"); }, {"custom"}, {}},
        {[] { Analytics::LogLevelStart(3); }, {"level_start"}, {"level=3"}},
        {[] { Analytics::LogLevelReset(3); }, {"level_reset"}, {"level=3"}},
        {[] { Analytics::LogHintBought(3, "coin"); },
         {"level_hint"},
         {"level=3", "paid_with=coin"}},
        {[] { Analytics::LogSkipBought(3, "video"); },
         {"level_skip"},
         {"level=3", "paid_with=video"}},
    };
    auto& analytics = game.fakes().analytics();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.front());
        // Each case starts with an empty record, so its names can be compared as a whole.
        analytics.events.clear();
        c.log();
        EXPECT_EQ(analytics.Names(), c.names);
        Params params;
        // `back()` needs a non-empty list. If nothing was sent, the names comparison above has
        // already failed.
        if (!analytics.events.empty())
            for (const auto& p : analytics.events.back().params)
                params.push_back(drift::platform::ToString(p));
        EXPECT_EQ(params, c.params);
    }
}

TEST(Analytics, TheFirstFootstepIsReportedOncePerInstallationOnceAnalyticsIsReady) {
    GameHarness game(Deferred());
    game.Install();
    game.Step();
    Analytics::LogFirstLogJoystick();
    // Setting the flag now would use up the one report of this installation on an event that was
    // never sent.
    EXPECT_EQ(game.settings().GetInt("first_use_joystik"), 0) << "not ready: the flag stays";
    ASSERT_TRUE(game.WaitForServices());
    Analytics::LogFirstLogJoystick();
    Analytics::LogFirstLogJoystick();
    // Of the two calls after readiness, the first sends the event and sets the flag, and the
    // second finds it set.
    EXPECT_EQ(game.fakes().analytics().Count("first_use_joystik"), 1);
    EXPECT_EQ(game.settings().GetInt("first_use_joystik"), 1);
}

TEST(Analytics, ResetsHintsAndSkipsAreReportedWithTheirLevel) {
    GameHarness game;
    ASSERT_TRUE(game.WaitForLobby());
    ASSERT_TRUE(game.WaitForServices());
    auto& analytics = game.fakes().analytics();
    GameManager& gm = *game.gameManager();
    game.Play();
    // Drops whatever starting the level has logged, so the list at the end holds only the reset
    // and the skip.
    analytics.events.clear();
    gm.ResetLevel();
    EXPECT_EQ(gm.resetAdsBaitCounter, 1);
    EXPECT_EQ(gm.loseRetryInterCounter, 1);
    ASSERT_TRUE(game.WaitForLobby()) << "the level reloads";
    // Raises the purchase event directly, so the test needs neither coins nor the shop's buttons;
    // analytics is reached through the event alone.
    GameEvents::Current()->helpBought.Raise({HelpBought::Kind::Skip, 1, "coin"});
    EXPECT_EQ(analytics.Names(), (std::vector<std::string>{"level_reset", "level_skip"}));
}

TEST(TavrelRemoteConfig, ReadsGiveTheirDefaultsUntilTheServiceTookTheInAppDefaults) {
    GameHarness game(Deferred());
    auto& config = game.fakes().remoteConfig();
    // The value is active in the service from the beginning. The same read gives 1000 before
    // installation, 1000 after one frame and 5 once the services are ready, so only readiness
    // changes the result.
    config.SetActive("config_show_rate_game", "5");
    EXPECT_EQ(TavrelRemoteConfig::GetIntConfig("config_show_rate_game", 1000), 1000)
        << "no game installed";
    game.Install();
    game.Step();
    EXPECT_EQ(TavrelRemoteConfig::GetIntConfig("config_show_rate_game", 1000), 1000);
    ASSERT_TRUE(game.WaitForServices());
    EXPECT_EQ(TavrelRemoteConfig::GetIntConfig("config_show_rate_game", 1000), 5);
}

TEST(TavrelRemoteConfig, AFetchedValueCountsOnceActivatedAndAnAbsentOneReadsAsTheDefault) {
    GameHarness game(Deferred());
    auto& config = game.fakes().remoteConfig();
    // The value is put on the fake's server side and not among the active ones, so the game can
    // read it only after a fetch and an activation.
    config.server = {{"config_show_ads_inter", "true"}};
    game.Install();
    ASSERT_TRUE(game.WaitForServices());
    game.Step(2); // the fetch's completion, then the activation's
    EXPECT_EQ(config.activateCalls, 1);
    EXPECT_TRUE(TavrelRemoteConfig::GetBoolConfig("config_show_ads_inter", false));
    EXPECT_EQ(TavrelRemoteConfig::GetIntConfig("config_show_rate_game", 1000), 1000);
}

TEST(TavrelRemoteConfig, AFailedFetchChangesNothing) {
    GameHarness game(Deferred());
    auto& config = game.fakes().remoteConfig();
    config.server = {{"config_show_ads_inter", "true"}};
    // A failed fetch must end the sequence: without activation the server's value stays out of
    // reach.
    config.fetchOutcome = TaskOutcome::Failed;
    game.Install();
    ASSERT_TRUE(game.WaitForServices());
    // One frame more than the successful path needs, so a wrongly started activation would have
    // had time to show.
    game.Step(3);
    EXPECT_EQ(config.activateCalls, 0);
    EXPECT_FALSE(TavrelRemoteConfig::GetBoolConfig("config_show_ads_inter", false));
}

TEST(TavrelRemoteConfig, AValueNotOfTheAskedTypeReadsAsTheDefault) {
    GameHarness game;
    ASSERT_TRUE(game.WaitForServices());
    auto& config = game.fakes().remoteConfig();
    // `SetActive` makes a value readable straight away, without a fetch and an activation, so each
    // line tests conversion alone.
    config.SetActive("config_show_rate_game", "abc");
    config.SetActive("config_max_day_send_revenue", "3");
    config.SetActive("min_value_revenue", "0.25");
    config.SetActive("config_show_ads_inter", "true");
    // Asked for with the default true below, so a true result shows that the default was used;
    // text merely read as "not true" would give false.
    config.SetActive("next_reward_end_game_user_lose_it", "maybe");
    config.SetActive("half", "2.5");
    // Larger than 2147483647, the greatest 32-bit int, so it must be refused and not wrapped or
    // clamped.
    config.SetActive("huge", "99999999999");
    config.SetActive("empty", "");

    EXPECT_EQ(TavrelRemoteConfig::GetIntConfig("config_show_rate_game", 1000), 1000);
    EXPECT_EQ(TavrelRemoteConfig::GetIntConfig("config_max_day_send_revenue", 1), 3);
    EXPECT_EQ(TavrelRemoteConfig::GetIntConfig("half", 1), 1) << "not a whole number";
    EXPECT_EQ(TavrelRemoteConfig::GetIntConfig("huge", 1), 1) << "out of range";
    EXPECT_EQ(TavrelRemoteConfig::GetIntConfig("empty", 4), 4) << "never read as 0";
    EXPECT_FLOAT_EQ(TavrelRemoteConfig::GetFloatConfig("min_value_revenue", 1.0f), 0.25f);
    EXPECT_FLOAT_EQ(TavrelRemoteConfig::GetFloatConfig("empty", 1.0f), 1.0f);
    EXPECT_TRUE(TavrelRemoteConfig::GetBoolConfig("config_show_ads_inter", false));
    EXPECT_TRUE(TavrelRemoteConfig::GetBoolConfig("next_reward_end_game_user_lose_it", true));
    EXPECT_FALSE(TavrelRemoteConfig::GetBoolConfig("absent", false));
    EXPECT_EQ(TavrelRemoteConfig::GetStringConfig("absent", "fallback"), "fallback");
    // "2.5" is refused as an int above but stays available as text, since a string read needs no
    // conversion.
    EXPECT_EQ(TavrelRemoteConfig::GetStringConfig("half", ""), "2.5");
}

TEST(GameContext, TheInstalledGameDeliversHttpAnswersEachFrame) {
    drift::platform::FakeServices fakes;
    drift::Engine engine;
    // Installs the context on a bare engine without the harness, so that delivery depends on
    // nothing but the installed game and the frame step.
    GameContext::Install(engine, fakes.services());
    const std::string url = "https://config.example/v1";
    fakes.http().Answer(url, {.status = 200, .body = "{}"});
    // The callback is tied to this lifetime, which stays alive past the frame that delivers the
    // answer.
    drift::Lifetime owner;
    std::string body;
    GameContext::Current()->services.http->Get(
        {.url = url}, {owner, [&](const drift::platform::HttpResponse& r) { body = r.body; }});
    // `Get` alone does not fill `body`; the answer is handed over while the frame runs.
    engine.StepFrames(1);
    EXPECT_EQ(body, "{}");
}

} // namespace
