// The main scene's screens drawn offscreen through the desktop renderer: the lobby, the waiting
// overlay and the message dialog, checked by pixel probes. The pictures stay in the build folder
// (screens-*.png) for a look.
#include "Picture.h"
#include "support/GameHarness.h"

#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/data/Profile.h"
#include "game/ui/LevelPagesSelectorGroup.h"
#include "game/ui/PopupDialogCanvas.h"
#include "game/ui/PopupRateGame.h"
#include "game/ui/PopupSetting.h"
#include "game/ui/UISkinFreeTry.h"
#include "game/ui/UiController.h"
#include "game/ui/UiMainLobby.h"
#include "game/ui/UiTop.h"
#include "game/ui/WaitingCanvas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using drift::test::GameHarness;
using drift::test::e2e::Brightness;
using drift::test::e2e::Picture;
using drift::test::e2e::Pixel;

namespace {

class ScreensPictureTest : public ::testing::Test {
protected:
    GameHarness game;
    void SetUp() override {
        ASSERT_TRUE(game.WaitForLobby());
        game.StepSeconds(0.5f); // the loading cover has faded
    }
    fs::path Shoot(const std::string& name) {
        fs::path path = fs::path(DRIFT_TEST_BINARY_DIR) / ("screens-" + name + ".png");
        EXPECT_TRUE(drift::test::e2e::ShootOffscreen(game.engine(), path));
        return path;
    }
};

TEST_F(ScreensPictureTest, LobbyOverlaysDimAndDialogPanelIsDrawnInFront) {
    const drift::Vec2 corner{60, 960};        // left edge, half way up: the lobby backdrop
    const drift::Vec2 dialogPanel{540, 1170}; // inside the dialog's panel, above its text

    Picture lobby(Shoot("lobby"));
    ASSERT_TRUE(lobby.ok());

    WaitingCanvas::Instance()->Show("");
    game.Step();
    Picture waiting(Shoot("waiting"));
    ASSERT_TRUE(waiting.ok());
    EXPECT_LT(Brightness(waiting.At(corner)), Brightness(lobby.At(corner)) * 2 / 3)
        << "the waiting overlay dims the lobby";
    WaitingCanvas::Instance()->Hide();

    PopupDialogCanvas::Instance()->Show("No Video!");
    game.Step();
    Picture dialog(Shoot("dialog"));
    ASSERT_TRUE(dialog.ok());
    const Pixel panel = dialog.At(dialogPanel);
    EXPECT_GT(panel.r, 220) << "the cream panel";
    EXPECT_GT(panel.g, 200);
    EXPECT_GT(panel.b, 180);
    EXPECT_LT(Brightness(dialog.At(corner)), Brightness(lobby.At(corner)) * 2 / 3);
}

TEST_F(ScreensPictureTest, ANewKeySlidesTheTopBarsKeyStripIntoView) {
    // Between two key slots of the strip once it has slid down under the top edge.
    const drift::Vec2 strip{1080 - 170 - 118 + 35, 1920 - 50 - 50};
    Picture before(Shoot("lobby-before-key"));
    ASSERT_TRUE(before.ok());
    GameManager::Instance->Profile().AddKey(1, "test");
    game.StepSeconds(1.1f);
    Picture after(Shoot("key-arrived"));
    ASSERT_TRUE(after.ok());
    const Pixel sky = before.At(strip), panel = after.At(strip);
    EXPECT_GT(panel.r, 220) << "the strip's cream panel is in view";
    EXPECT_GT(panel.r - panel.b, 15);
    EXPECT_LT(sky.r - sky.b, 0) << "before it, the sky";
}

// The selector, the settings, the rating and the skin trial, each drawn in front of the lobby
// with its own look where the probe falls.
TEST_F(ScreensPictureTest, SelectorSettingsRatingAndTrialAreDrawnInFront) {
    UiController* ui = UiController::Main();
    auto centreOf = [](drift::GameObject& widget) {
        return widget.GetComponent<drift::RectTransform>()->CanvasBounds().center();
    };
    auto isOrange = [](Pixel p) { return p.r > 220 && p.g > 120 && p.g < 190 && p.b < 110; };
    auto isCream = [](Pixel p) { return p.r > 230 && p.g > 220 && p.b > 190; };

    ui->OpenLevelSelector();
    game.Step();
    LevelSelectorButton* first = ui->UiTop->levelSelectorGroups->buttonsScripts[0].get();
    LevelSelectorButton* second = ui->UiTop->levelSelectorGroups->buttonsScripts[1].get();
    Picture selector(Shoot("selector"));
    ASSERT_TRUE(selector.ok());
    // Off the number, on each tile's face.
    const drift::Vec2 face{0, -62};
    EXPECT_TRUE(isOrange(selector.At(centreOf(first->gameObject()) + face)))
        << "the current level's round orange tile";
    EXPECT_FALSE(isOrange(selector.At(centreOf(second->gameObject()) + face)))
        << "a locked level's tile";
    ui->UiTop->CloseLevelSelector();

    ui->OpenSetting();
    game.Step();
    auto* setting = ui->PopUpSettingObj->GetComponent<UISetting>();
    Picture settings(Shoot("settings"));
    ASSERT_TRUE(settings.ok());
    const Pixel knob = settings.At(centreOf(setting->btnMusic->gameObject()) + drift::Vec2{50, 0});
    EXPECT_GT(Brightness(knob), 700) << "music on: the white knob on the right";
    setting->Close();

    ui->OpenPopupRateGame();
    auto& rate = *dynamic_cast<PopupRateGame*>(ui->PopupRateGame.get());
    rate.ChooseStar(3);
    game.Step();
    Picture rating(Shoot("rating"));
    ASSERT_TRUE(rating.ok());
    auto starAt = [&](int i) { return rating.At(centreOf(rate.listBtnStar[i]->gameObject())); };
    EXPECT_GT(starAt(2).r - starAt(2).b, 150) << "the third star full (yellow)";
    EXPECT_TRUE(isCream(starAt(3))) << "the fourth empty";
    rate.HideNoThanks();

    auto* trial = ui->UISkinFreeTry.get();
    ASSERT_TRUE(trial->RandomSkinNext());
    trial->freeTryUI->SetActive(true);
    ui->OpenUISkinFreeTry();
    game.Step();
    Picture offer(Shoot("free-skin"));
    ASSERT_TRUE(offer.ok());
    EXPECT_GT(offer.At(centreOf(trial->btnNice->gameObject()) + drift::Vec2{0, 40}).g, 180)
        << "the green NICE! button";
}

} // namespace
