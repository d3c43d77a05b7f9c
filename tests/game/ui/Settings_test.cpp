// The settings popup in the running game: switches that act at once and survive a restart, the
// store page, the advert consent, where it opens from and how it closes; and the pause it (and
// the level selector) hold over the game.
#include "support/GameHarness.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "game/ads/AdConsent.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/enemies/EnemyBase.h"
#include "game/player/Player.h"
#include "game/ui/LevelPagesSelectorGroup.h"
#include "game/ui/PopupSetting.h"
#include "game/ui/UiController.h"
#include "game/ui/UiMainLobby.h"
#include "game/ui/UiTop.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

using drift::test::GameHarness;
using drift::test::HarnessOptions;

namespace {

// Drives the settings popup inside a whole running game, then checks the popup, the stored player
// data, the sound manager and game time against each other. SettingsTest starts a game on one
// corridor level and waits for its lobby before the test body runs, so tests begin with a tap on
// the lobby's button or with play. The pause tests measure something that is known to be moving,
// open a panel, let time pass and compare. The enemy test builds its own game, since it needs a
// different level.
constexpr int kInGame = static_cast<int>(GameState::IN_GAME);

// A long corridor: a swipe right slides the character eight cells.
HarnessOptions Corridor() {
    HarnessOptions options;
    // The character starts in column 1 and the right wall is column 10, so the slide ends in
    // column 9, eight cells on. That is long enough for a few frames to leave it still in motion.
    // The E is in the row below that cell, so a right swipe alone does not enter it.
    options.levels = {
        {"corridor.lvl", "name: Corridor\n\n###########\n#@.......*#\n#########E#\n"}};
    return options;
}

class SettingsTest : public ::testing::Test {
protected:
    // Built with the fixture object, and gtest makes a new one for each test, so no switch setting
    // carries over from one test to the next.
    GameHarness game{Corridor()};
    // A fatal failure here makes gtest skip the test body, which could do nothing useful without a
    // lobby.
    void SetUp() override { ASSERT_TRUE(game.WaitForLobby()); }

    // The helpers below look their objects up on each call, so they can be used on both sides of a
    // Restart without holding a pointer from before it.
    UiController& ui() { return *UiController::Main(); }
    UISetting& setting() { return *ui().PopUpSettingObj->GetComponent<UISetting>(); }
    PlayerDataManager& data() { return *game.gameManager()->GetPlayerDataManager(); }
    SoundManager& sound() { return *SoundManager::Instance(); }
    // Leaves the popup open. The ASSERT macros return from the function they stand in, so this has
    // to be void, and a failure ends the helper but not the calling test.
    void OpenFromLobby() {
        ASSERT_TRUE(game.TapObject(ui().UiMainLobby->btnSetting->gameObject()));
        ASSERT_TRUE(setting().IsShow());
    }
};

TEST_F(SettingsTest, EachSwitchActsAtOnceAndIsStillOffAfterARestart) {
    // One switch seen from three sides: its button, the saved value and the effect. The functions
    // take their object as an argument, so the same case works on the game before and after the
    // restart.
    struct Case {
        const char* name;
        std::function<drift::Button&(UISetting&)> button;
        std::function<bool(PlayerDataManager&)> stored;
        // The sound manager's state says the setting is on.
        std::function<bool(SoundManager&)> applied;
    };
    const Case cases[] = {
        {"music", [](UISetting& s) -> drift::Button& { return *s.btnMusic; },
         [](PlayerDataManager& d) { return d.GetMusicSetting(); },
         [](SoundManager& s) { return !s.bgMusic->mute && s.bgVol == 1; }},
        {"sound", [](UISetting& s) -> drift::Button& { return *s.btnSound; },
         [](PlayerDataManager& d) { return d.GetSoundSetting(); },
         [](SoundManager& s) {
             // Sound counts as on only while all four effect sources are unmuted.
             return !s.fxSound->mute && !s.fxSoundFootStep->mute && !s.fxSoundBoxDrag->mute &&
                    !s.fxSoundEnemiesMoving->mute;
         }},
        {"vibration", [](UISetting& s) -> drift::Button& { return *s.btnViberate; },
         [](PlayerDataManager& d) { return d.GetViberateSetting(); },
         [](SoundManager& s) { return s.isViberate; }},
    };
    // Each pass must begin and end with its switch on and the popup closed, because the saved
    // values outlive the restart and the next pass opens the popup from the lobby again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenFromLobby();
        EXPECT_TRUE(setting().ShowsOn(c.button(setting())));
        ASSERT_TRUE(game.TapObject(c.button(setting()).gameObject()));
        EXPECT_FALSE(setting().ShowsOn(c.button(setting())));
        EXPECT_FALSE(c.stored(data()));
        EXPECT_FALSE(c.applied(sound())) << "at once, with the popup still open";
        EXPECT_TRUE(setting().IsShow());

        // The popup is still open at this point, so the value must have been saved by the tap
        // itself and not by closing.
        game.Restart();
        ASSERT_TRUE(game.WaitForLobby());
        EXPECT_FALSE(c.stored(data()));
        EXPECT_FALSE(c.applied(sound())) << "applied at start";
        OpenFromLobby();
        EXPECT_FALSE(setting().ShowsOn(c.button(setting()))) << "and shown off";
        // The second tap proves the way back on and also restores the starting state.
        ASSERT_TRUE(game.TapObject(c.button(setting()).gameObject()));
        EXPECT_TRUE(c.stored(data()));
        EXPECT_TRUE(c.applied(sound()));
        setting().Close();
    }
}

TEST_F(SettingsTest, RateOpensTheStorePageAndTheConsentSwitchTellsTheAdvertSdks) {
    OpenFromLobby();
    ASSERT_TRUE(game.TapObject(setting().btnRateUs->gameObject()));
    EXPECT_EQ(game.fakes().store().storePageCalls, 1);

    // The later checks expect one tap to switch the consent off, which holds only if it starts on.
    ASSERT_TRUE(AdConsent::IsPersonalised());
    EXPECT_TRUE(setting().ShowsOn(*setting().btnAdsConsent));
    ASSERT_TRUE(game.TapObject(setting().btnAdsConsent->gameObject()));
    EXPECT_FALSE(AdConsent::IsPersonalised());
    // Comparing with an optional that holds false tells a refusal that was passed on from a
    // consent that was never set.
    EXPECT_EQ(game.fakes().ads().consent, std::optional<bool>(false));
    EXPECT_FALSE(setting().ShowsOn(*setting().btnAdsConsent));
}

TEST_F(SettingsTest, ClosesWithItsButtonTheDimOrEscapeAndResumesTheGame) {
    const std::function<void()> closers[] = {
        [&] { ASSERT_TRUE(game.TapObject(setting().btnClose->gameObject())); },
        [&] {
            game.Tap({15, 480});
        }, // the dim beside the frame
        [&] { game.PressKey(drift::Key::Back); },
    };
    // The same popup is opened again for every way of closing, so each round also shows that the
    // one before left it usable and time running.
    for (const auto& close : closers) {
        OpenFromLobby();
        EXPECT_EQ(drift::Time::timeScale(), 0);
        close();
        EXPECT_FALSE(setting().IsShow());
        EXPECT_EQ(drift::Time::timeScale(), 1);
    }
}

TEST_F(SettingsTest, TheTopBarOffersTheSettingsInPlayWhereTheLobbyIsGone) {
    // The reference is taken in the lobby and used again in play: it is one button whose
    // visibility changes. Visibility is read through the hierarchy, so a hidden parent counts as
    // well.
    drift::GameObject& topButton = ui().UiTop->btnSetting->gameObject();
    EXPECT_FALSE(topButton.activeInHierarchy()) << "the lobby has its own";
    game.Play();
    ASSERT_EQ(game.state(), kInGame);
    ASSERT_TRUE(topButton.activeInHierarchy());
    ASSERT_TRUE(game.TapObject(topButton));
    EXPECT_TRUE(setting().IsShow());
    setting().Close();
    // Closing goes back to play and not to the lobby.
    EXPECT_EQ(game.state(), kInGame);
}

// Counts what runs on game time: a routine's waits and physics steps (where enemy trees tick).
class GameTimeProbe : public drift::Behaviour {
public:
    // The test compares these with an earlier reading and never resets them.
    int waits = 0;
    int physicsSteps = 0;
    void Start() override { StartRoutine(Count()); }
    void FixedUpdate() override { ++physicsSteps; }
    // Runs without end, suspended between counts. A running second gives about ten waits, and a
    // stopped clock gives none.
    drift::Routine Count() {
        while (true) {
            co_await drift::Wait(0.1f);
            ++waits;
        }
    }
};

// Both panels that cover the board stop the game while they are open.
TEST_F(SettingsTest, TheSettingsAndTheSelectorPauseTheGameUntilTheyClose) {
    struct Case {
        const char* what;
        std::function<void()> open, close;
    };
    // Fetched once and used in the second round, so it has to outlive the level loads in between.
    LevelPagesSelectorGroup& selector = *ui().UiTop->levelSelectorGroups;
    const Case cases[] = {
        {"settings", [&] { ASSERT_TRUE(game.TapObject(ui().UiTop->btnSetting->gameObject())); },
         [&] { setting().Close(); }},
        {"level selector",
         [&] { ASSERT_TRUE(game.TapObject(ui().UiTop->btnSelectLevel->gameObject())); },
         [&] { selector.OnClickClose(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh load puts the character back at the left end. Without it the second round would
        // start against the right wall with no room to slide.
        game.gameManager()->LoadLevel();
        ASSERT_TRUE(game.WaitForLobby());
        auto* probe = drift::GameObject::Create("Probe")->AddComponent<GameTimeProbe>();
        game.Play();
        Player& player = *game.gameManager()->CurrentLevelManager()->player;
        const float startX = player.transform().position().x;
        game.SwipeRight();
        game.Step(3); // sliding
        // Standing still later proves something only if the character was moving when the panel
        // opened.
        ASSERT_GT(player.transform().position().x, startX);

        c.open();
        // Read after the panel is open, so that frames used by the tap itself are not taken for
        // movement during the pause.
        const drift::Vec3 frozenAt = player.transform().position();
        const int waits = probe->waits, steps = probe->physicsSteps;
        game.StepSeconds(1);
        EXPECT_EQ(player.transform().position(), frozenAt) << "no physics";
        EXPECT_EQ(probe->waits, waits) << "no waits in game time";
        EXPECT_EQ(probe->physicsSteps, steps);
        c.close();
        game.StepSeconds(1);
        // No new swipe was made: the interrupted slide itself must carry on.
        EXPECT_GT(player.transform().position().x, frozenAt.x) << "the slide goes on";
        EXPECT_GT(probe->waits, waits);

        // At rest, a swipe made while the panel is open is not a move once it closes.
        const drift::Vec3 restAt = player.transform().position();
        // The character now rests at the right end with the corridor free to its left, so a swipe
        // that was kept for later would show as a move.
        c.open();
        game.SwipeLeft();
        c.close();
        game.StepSeconds(1);
        EXPECT_EQ(player.transform().position(), restAt);
        EXPECT_EQ(game.state(), kInGame);
        drift::Object::Destroy(&probe->gameObject());
    }
}

// A patrolling robot of a shipped enemy level stands still while the settings are open.
TEST(SettingsPause, AnEnemyStandsStillWhileTheSettingsAreOpen) {
    HarnessOptions options;
    std::ifstream file(GameHarness::SourceAssets() / "levels" / "e01_sentry.lvl");
    // The empty braces are the end-of-stream iterator, so the whole file becomes the level's text.
    options.levels = {{"e01_sentry.lvl", std::string(std::istreambuf_iterator<char>(file), {})}};
    GameHarness game(options);
    ASSERT_TRUE(game.WaitForLobby());
    game.Play();
    auto* robot = game.Find<EnemyBase>(false);
    ASSERT_NE(robot, nullptr);
    // Its patrol shows in the height, so this one coordinate is enough.
    auto y = [&] { return robot->transform().position().y; };
    UISetting& setting = *UiController::Main()->PopUpSettingObj->GetComponent<UISetting>();

    const float before = y();
    game.StepSeconds(1);
    // Without this a robot that never moved would pass the standstill check below.
    ASSERT_NE(y(), before) << "it walks its patrol";
    ASSERT_TRUE(game.TapObject(UiController::Main()->UiTop->btnSetting->gameObject()));
    const float frozen = y();
    // Twice as long as the walk that was just seen to change its height.
    game.StepSeconds(2);
    EXPECT_EQ(y(), frozen);
    setting.Close();
    game.StepSeconds(1);
    EXPECT_NE(y(), frozen) << "and walks on once they close";
}

} // namespace
