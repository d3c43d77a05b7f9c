// Remote values read with their call site's default, the names of the level events, and HTTP
// answers delivered by the installed game.
#include "engine/core/Callback.h"
#include "game/core/GameContext.h"
#include "game/services/Analytics.h"
#include "game/services/TavrelRemoteConfig.h"
#include "platform/FakeServices.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TavrelRemoteConfig, AValueAbsentOrNotOfTheAskedTypeReadsAsTheDefault) {
    drift::platform::FakeServices fakes;
    EXPECT_EQ(TavrelRemoteConfig::GetIntConfig("config_show_rate_game", 1000), 1000)
        << "no game installed";
    drift::Engine engine;
    GameContext::Install(engine, fakes.services());
    auto& config = fakes.remoteConfig();
    config.SetActive("config_show_rate_game", "abc");
    config.SetActive("config_max_day_send_revenue", "3");
    config.SetActive("min_value_revenue", "0.25");
    config.SetActive("config_show_ads_inter", "true");
    config.SetActive("next_reward_end_game_user_lose_it", "maybe");
    config.SetActive("half", "2.5");

    EXPECT_EQ(TavrelRemoteConfig::GetIntConfig("config_show_rate_game", 1000), 1000);
    EXPECT_EQ(TavrelRemoteConfig::GetIntConfig("config_max_day_send_revenue", 1), 3);
    EXPECT_EQ(TavrelRemoteConfig::GetIntConfig("half", 1), 1) << "not a whole number";
    EXPECT_FLOAT_EQ(TavrelRemoteConfig::GetFloatConfig("min_value_revenue", 1.0f), 0.25f);
    EXPECT_TRUE(TavrelRemoteConfig::GetBoolConfig("config_show_ads_inter", false));
    EXPECT_TRUE(TavrelRemoteConfig::GetBoolConfig("next_reward_end_game_user_lose_it", true));
    EXPECT_FALSE(TavrelRemoteConfig::GetBoolConfig("absent", false));
    EXPECT_EQ(TavrelRemoteConfig::GetStringConfig("absent", "fallback"), "fallback");
    EXPECT_EQ(TavrelRemoteConfig::GetStringConfig("half", ""), "2.5");
}

TEST(GameContext, TheInstalledGameDeliversHttpAnswersEachFrame) {
    drift::platform::FakeServices fakes;
    drift::Engine engine;
    GameContext::Install(engine, fakes.services());
    const std::string url = "https://config.example/v1";
    fakes.http().Answer(url, {.status = 200, .body = "{}"});
    drift::Lifetime owner;
    std::string body;
    GameContext::Current()->services.http->Get(
        {.url = url}, {owner, [&](const drift::platform::HttpResponse& r) { body = r.body; }});
    engine.StepFrames(1);
    EXPECT_EQ(body, "{}");
}

TEST(Analytics, LevelEventsCarryTheLevelWithAtLeastThreeDigits) {
    EXPECT_EQ(Analytics::LevelEventName("level_win_", 7), "level_win_007");
    EXPECT_EQ(Analytics::LevelEventName("level_lose_", 42), "level_lose_042");
    EXPECT_EQ(Analytics::LevelEventName("level_win_", 1234), "level_win_1234");
}

} // namespace
