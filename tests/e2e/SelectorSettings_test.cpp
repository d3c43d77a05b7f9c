// The level selector and the settings in a real window under Xvfb, played with the mouse: on a
// fresh profile whose progress is written in beforehand, a click opens the selector, a drag
// flicks it to page 2 and a click opens a level there; then the settings switch the music off,
// and after a restart the switch is still off.
#include "WindowedGame.h"
#include "engine/core/Files.h"
#include "engine/core/Settings.h"
#include "game/ads/AdConsent.h"
#include "game/data/ProgressSaveLoad.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace drift::test::e2e;

// Canvas points of the layout (1080 x 1920, y up).
constexpr float kSelectorX = 1080 - 30 - 60, kSelectorY = 1920 - 40 - 61; // top bar, top right
constexpr float kSettingsX = 1080 - 260, kSettingsY = 1920 - 235;         // the lobby's row
// Level 22 is the second button of page 2: column 1 of row 0 of the pages' grid.
constexpr float kLevel22X = 540 - 0.5f * 214, kLevel22Y = 900 - 520 + 1040 - 110;
// The music switch, and its knob when it is off (on the left of the switch).
constexpr float kMusicX = 540 + 380 - 100, kMusicY = 960 + 300;
constexpr float kKnobOffX = kMusicX - 47;

// Levels 1 to 24 reached and won, the level record still at level 1, adverts answered.
void WriteProgress(const fs::path& data) {
    drift::Files::SetDataFolder(data);
    ProgressSaveLoad::Reset();
    ProgressSaveLoad::InitVersion();
    std::vector<LevelSelectorData> list = ProgressSaveLoad::gameDataList;
    for (int i = 0; i < 24; ++i)
        list[i].reached = list[i].won = true;
    ProgressSaveLoad::SaveData(list);
    ProgressSaveLoad::Reset();
    drift::Settings(data / "settings.db").SetInt(AdConsent::kKey, 1);
}

// The track of a switch that is on is green where the knob of one that is off is white.
bool IsGreen(std::uint32_t rgb) {
    return ((rgb >> 8) & 0xFF) > 180 && (rgb >> 16) < 200;
}
bool IsWhite(std::uint32_t rgb) {
    return (rgb >> 16) > 230 && ((rgb >> 8) & 0xFF) > 230 && (rgb & 0xFF) > 230;
}

TEST(SelectorSettingsE2E, FlicksToPageTwoOpensALevelAndMusicStaysOffAfterARestart) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is missing";
    WindowedGame game("selector", {"--splash", "0", "--ads", "none"}, WriteProgress);
    ASSERT_TRUE(game.ready()) << game.Log();
    ASSERT_TRUE(game.WaitForLog("Top bar shows LEVEL 1", 30s)) << game.Log();
    std::this_thread::sleep_for(600ms); // the loading cover fades

    game.Click(kSelectorX, kSelectorY);
    ASSERT_TRUE(game.WaitForLog("Level selector opened on page 1", 5s)) << game.Log();
    std::this_thread::sleep_for(200ms);
    game.Drag(900, 900, 200, 900);
    ASSERT_TRUE(game.WaitForLog("Level selector page 2", 5s)) << game.Log();
    std::this_thread::sleep_for(500ms); // the page snaps into place
    game.Click(kLevel22X, kLevel22Y);
    ASSERT_TRUE(game.WaitForLog("Level selector: level 22", 5s)) << game.Log();
    ASSERT_TRUE(game.WaitForLog("Top bar shows LEVEL 22", 10s)) << game.Log();
    std::this_thread::sleep_for(600ms);

    // Opens the settings from the lobby; the colour where the knob of a switch that is off sits.
    auto openSettings = [&](const std::string& music) -> std::optional<std::uint32_t> {
        game.Click(kSettingsX, kSettingsY);
        if (!game.WaitForLog("Settings opened (music " + music, 5s)) return std::nullopt;
        std::this_thread::sleep_for(200ms);
        return game.PixelAt(kKnobOffX, kMusicY);
    };
    auto on = openSettings("on");
    ASSERT_TRUE(on) << game.Log();
    EXPECT_TRUE(IsGreen(*on)) << std::hex << *on << ": the green track of a switch that is on";
    EXPECT_FALSE(IsWhite(*on));
    game.Click(kMusicX, kMusicY);
    ASSERT_TRUE(game.WaitForLog("Settings: music off", 5s)) << game.Log();
    game.Key("Escape");
    std::this_thread::sleep_for(300ms);

    ASSERT_TRUE(game.Restart()) << game.Log();
    ASSERT_TRUE(game.WaitForLog("Top bar shows LEVEL 22", 30s)) << "the level record is kept";
    std::this_thread::sleep_for(600ms);
    auto off = openSettings("off");
    ASSERT_TRUE(off) << game.Log();
    EXPECT_TRUE(IsWhite(*off)) << std::hex << *off << ": the white knob on the left";
    EXPECT_TRUE(game.running());
}

} // namespace
