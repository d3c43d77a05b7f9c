// The running game with the desktop remote configuration and HTTP client against a
// configuration server on loopback: values arrive and steer the game; a hostile server leaves
// the defaults in force and the game plays on.
#include "engine/core/FilesWriter.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/services/TavrelRemoteConfig.h"
#include "platform/DesktopServices.h"
#include "platform/http/CurlHttpClient.h"
#include "support/GameHarness.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;
using drift::test::GameHarness;
using drift::test::HarnessOptions;
using drift::test::LoopbackServer;

// A game whose remote configuration fetches from `path` of the server.
std::unique_ptr<GameHarness> GameFetching(LoopbackServer& server, const std::string& path) {
    HarnessOptions options;
    options.install = false;
    auto game = std::make_unique<GameHarness>(options);
    drift::platform::Services& services = game->fakes().services();
    drift::platform::CurlHttpOptions http;
    http.limits.totalTimeout = 1s;
    services.http = std::make_unique<drift::platform::CurlHttpClient>(http);
    services.settings.Set("remote_config_url", server.Url(path));
    services.remoteConfig = drift::platform::MakeDesktopRemoteConfig(
        *services.mainThread, *services.http, services.settings,
        game->DataFile("remote_config.json"));
    game->Install();
    return game;
}

// Frames a little real time apart until `done`, bounded.
bool Until(GameHarness& game, const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + 8s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        game.Step();
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

TEST(RemoteServer, FetchedValuesSteerTheGame) {
    LoopbackServer server;
    server.Serve("/config",
                 {.body = R"({"config_show_ads_inter": true, "config_show_rate_game": 5})"});
    auto game = GameFetching(server, "/config");
    ASSERT_TRUE(Until(*game, [] {
        return TavrelRemoteConfig::GetIntConfig("config_show_rate_game", 1000) == 5;
    }));
    EXPECT_TRUE(TavrelRemoteConfig::GetBoolConfig("config_show_ads_inter", false));
    drift::Files::Writer::Main().Drain(); // the cache is written off the frame
    EXPECT_TRUE(game->HasDataFile("remote_config.json"));
}

TEST(RemoteServer, AHostileServerLeavesTheDefaultsAndTheGamePlaysOn) {
    LoopbackServer server;
    server.Stall("/stall", 3s);
    server.Serve("/malformed", {.body = R"({"config_show_ads_inter": tru)"});
    server.Serve("/wrong-type",
                 {.body = R"({"config_show_rate_game": "abc", "config_show_ads_inter": [true]})"});
    for (const char* path : {"/stall", "/malformed", "/wrong-type"}) {
        SCOPED_TRACE(path);
        auto game = GameFetching(server, path);
        ASSERT_TRUE(game->WaitForLobby());
        ASSERT_TRUE(server.WaitForRequests(path, 1));
        game->Play();
        game->gameManager()->CurrentLevelManager()->EndGame(LevelResult::Win);
        ASSERT_TRUE(
            Until(*game, [&] { return game->fakes().analytics().Count("level_win_001") == 1; }));
        EXPECT_FALSE(TavrelRemoteConfig::GetBoolConfig("config_show_ads_inter", false));
        EXPECT_EQ(TavrelRemoteConfig::GetIntConfig("config_show_rate_game", 1000), 1000);
    }
}

} // namespace
