// The more-games panel in a real window: the lobby's game-pad button opens it, a promotion server
// on loopback serves three apps (a picture, an animated GIF and an H.264 video), each slot shows
// its creative, and a click on a slot hands the store link with its campaign to the system's
// opener (a stand-in xdg-open that writes down what it was given).
#include "WindowedGame.h"

#include "support/LoopbackServer.h"
#include "tools/promo/Creatives.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

namespace {

using namespace drift::test::e2e;

// Canvas points of the popup's three slots: the creative's middle, and a point of the card.
constexpr float kCreativeX = 316;
constexpr float kSlotY[] = {1348, 955, 562};

bool IsCream(std::uint32_t rgb) {
    const int r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return r > 235 && g > 225 && b > 200;
}

TEST(MoreGamesE2E, ThePanelShowsAPictureAGifAndAVideoAndATapOpensTheStoreLink) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is missing";
    const std::string mp4 = drift::promo::MakeMp4(320, 208, 30, 15, 0);
    ASSERT_FALSE(mp4.empty()) << "no H.264 encoder";

    drift::test::LoopbackServer server;
    nlohmann::json apps = nlohmann::json::array();
    const char* kinds[][3] = {{"com.example.picture", "/c/p.png", "0"},
                              {"com.example.gif", "/c/g.gif", "1"},
                              {"com.example.video", "/c/v.mp4", "2"}};
    for (auto& k : kinds)
        apps.push_back({{"Version", 1}, {"Id", 1}, {"PackageName", k[0]}, {"Name", k[0]},
                        {"Description", "A game"}, {"Url", server.Url("/store?id=") + k[0]},
                        {"Creative", server.Url(k[1])}, {"Type", std::atoi(k[2])}});
    server.Serve("/api/cross_promotion", {.body = nlohmann::json{{"App", apps}}.dump()});
    server.Serve("/c/p.png", {.body = drift::promo::MakePng(480, 320, 2), .contentType = "image/png"});
    server.Serve("/c/g.gif", {.body = drift::promo::MakeGif(240, 160, 6, 1), .contentType = "image/gif"});
    server.Serve("/c/v.mp4", {.body = mp4, .contentType = "video/mp4"});

    // The system's opener on this display: it writes the address it was given.
    const fs::path bin = fs::temp_directory_path() / ("drift-opener-" + std::to_string(getpid()));
    fs::create_directories(bin);
    const fs::path opened = bin / "opened.txt";
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
    chmod((bin / "xdg-open").c_str(), 0755);

    WindowedGame game("moregames",
                      {"--splash", "1", "--ads", "none", "--set", "promo_url=" + server.Url("")},
                      {}, {{"PATH", bin.string() + ":" + std::getenv("PATH")}});
    ASSERT_TRUE(game.ready()) << game.Log();
    ASSERT_TRUE(game.AnswerConsent()) << game.Log();
    ASSERT_TRUE(game.WaitForLog("Start overlay hidden", 30s)) << game.Log();
    std::this_thread::sleep_for(300ms);

    game.Click(1080 - 240, 1920 - 101); // the game pad, beside the level menu
    for (auto& k : kinds)
        ASSERT_TRUE(game.WaitForLog(std::string("More games: ") + k[0] + " shows its", 20s)) << game.Log();
    std::this_thread::sleep_for(500ms);
    for (float y : kSlotY) {
        auto creative = game.PixelAt(kCreativeX, y);
        ASSERT_TRUE(creative) << "no screenshot";
        EXPECT_FALSE(IsCream(*creative)) << std::hex << *creative << ": a creative at y " << y;
    }

    game.Click(700, kSlotY[0]);
    ASSERT_TRUE(WaitFor([&] { return !ReadAll(opened).empty(); }, 10s)) << game.Log();
    const std::string link = ReadAll(opened);
    EXPECT_NE(link.find(server.Url("/store?id=com.example.")), std::string::npos) << link;
    EXPECT_NE(link.find("&c=com.lumo.vantor.drift&af_adset=EndGame_SceneLevel&af_ad="), std::string::npos)
        << link;
    EXPECT_TRUE(game.running());
    fs::remove_all(bin);
}

} // namespace
