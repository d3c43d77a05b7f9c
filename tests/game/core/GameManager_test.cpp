// The level sequence through the real game: start-up, play, the delayed end, advancing and
// wrapping the level record, the counters and pause.
#include "support/GameHarness.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/ui/Graphic.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/LoadingStartManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/ProgressSaveLoad.h"
#include "game/player/SwipeManager.h"
#include "game/ui/UiController.h"
#include "game/ui/UiMainLobby.h"
#include "game/ui/UiTop.h"

#include <gtest/gtest.h>

using drift::test::GameHarness;
using drift::test::HarnessOptions;

namespace {

// The name header, a blank line and the grid are all a level needs here. The levels differ in name
// alone, so tests tell them apart by scene index.
std::string SmallLevel(const std::string& name) {
    return "name: " + name + "\n\n#####\n#@.*#\n###E#\n";
}

HarnessOptions ThreeLevels() {
    HarnessOptions options;
    // Levels take build indexes in list order after the main scene at 0, so a, b and c are scenes
    // 1, 2 and 3, and 3 is the last level.
    options.levels = {
        {"a.level", SmallLevel("A")}, {"b.level", SmallLevel("B")}, {"c.level", SmallLevel("C")}};
    return options;
}

// The harness reports the state as a plain integer, hence the casts.
constexpr int kLobby = static_cast<int>(GameState::LOBBY);
constexpr int kInGame = static_cast<int>(GameState::IN_GAME);
constexpr int kEndGame = static_cast<int>(GameState::END_GAME);

class GameManagerTest : public ::testing::Test {
protected:
    GameHarness game{ThreeLevels()};
    GameManager& gm() { return *game.gameManager(); }

    void SetUp() override { ASSERT_TRUE(game.WaitForLobby()); }

    // Plays the current level to the given result and waits for the end screen state.
    void Finish(LevelResult result) {
        game.Play();
        gm().CurrentLevelManager()->EndGame(result);
        // The limit of 120 frames is well above the half second between the result and the end
        // state. A failure here leaves this helper but not the test that called it.
        ASSERT_TRUE(game.StepUntil([&] { return game.state() == kEndGame; }, 120));
    }
    // LoadLevel and its relatives only start a load. The new level may be used once this wait is
    // over.
    void NextLevelLoaded() { ASSERT_TRUE(game.WaitForLobby()); }
};

TEST_F(GameManagerTest, StartsInTheLobbyOfTheRecordedLevelBesideTheMainScene) {
    // Scene 0 stays loaded throughout, and the level scene is loaded next to it.
    EXPECT_EQ(game.LoadedSceneIndexes(), (std::vector<int>{0, 1}));
    EXPECT_EQ(gm().CurrentLevel(), 1);
    EXPECT_FALSE(gm().IsLevelLoading);
    EXPECT_EQ(drift::Time::targetFrameRate(), 60);
    EXPECT_NE(gm().hintTotalManager.ForLevel(1), nullptr) << "the hint catalogue is read";
    ASSERT_EQ(ProgressSaveLoad::gameDataList.size(), 98u);
    EXPECT_TRUE(ProgressSaveLoad::gameDataList[0].reached) << "entering the lobby marks level 1";
    EXPECT_FALSE(ProgressSaveLoad::gameDataList[1].reached);
    // Reading the data back and comparing the whole list shows that the mark on level 1 was also
    // saved, not just set in memory.
    EXPECT_EQ(ProgressSaveLoad::ReadData(), ProgressSaveLoad::gameDataList) << "and writes it";

    UiController* ui = gm().GetUiController();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->UiMainLobby->IsShow());
    EXPECT_TRUE(ui->UiTop->IsShow());
    EXPECT_EQ(ui->UiTop->textLevel->text, "LEVEL 1");
    // The cover goes down some time after the lobby is reached, so it is given half a second.
    game.StepSeconds(0.5f);
    EXPECT_FALSE(ui->Loading->activeSelf()) << "the loading cover is down";
}

TEST_F(GameManagerTest, TappingThePlayAreaStartsTheLevel) {
    UiController* ui = gm().GetUiController();
    ASSERT_TRUE(game.TapObject(ui->UiMainLobby->btnHide->gameObject()));
    EXPECT_EQ(game.state(), kInGame);
    EXPECT_FALSE(ui->UiMainLobby->IsShow());
    EXPECT_FALSE(ui->UiTop->coinGameObject->activeSelf()) << "no coins during play";
}

TEST(GameStart, TheStartOverlayTakesTapsUntilItHasFadedThenThePlayAreaStartsTheLevel) {
    HarnessOptions options = ThreeLevels();
    options.game.startOverlaySeconds = 1;
    GameHarness game(options);
    // No app-open advert at launch: it would pause the game over the overlay.
    game.fakes().appOpenAds().unitFills = {false, false, false};
    ASSERT_TRUE(game.WaitForLobby());
    UiController* ui = game.gameManager()->GetUiController();
    ASSERT_NE(game.Find<LoadingStartManager>(), nullptr);

    // The tap counts as delivered although the overlay receives it, so the result of TapObject
    // does not show that the button was hit. The state check below does.
    ASSERT_TRUE(game.TapObject(ui->UiMainLobby->btnHide->gameObject()));
    EXPECT_EQ(game.state(), kLobby) << "the overlay is in front of the play area";
    // The extra 0.3 seconds leave room for the fade after the overlay's one second.
    game.StepSeconds(1.3f);
    EXPECT_FALSE(game.Find<LoadingStartManager>()->group->activeSelf());
    ASSERT_TRUE(game.TapObject(ui->UiMainLobby->btnHide->gameObject()));
    EXPECT_EQ(game.state(), kInGame);
}

TEST_F(GameManagerTest, TheEndComesHalfASecondAfterTheResultAndAWinMovesTheRecordOn) {
    // The counters start above 0 so that clearing them can be seen, and so that the one a win must
    // leave alone can be told from the rest.
    gm().resetAdsBaitCounter = 3;
    gm().level9Counter = 2;
    gm().loseRetryInterCounter = 2;
    game.Play();
    EXPECT_EQ(game.state(), kInGame);
    gm().CurrentLevelManager()->EndGame(LevelResult::Win);
    // The two steps bracket the half second delay: at 0.45 the level is still in play, at 0.55 it
    // has ended. The record must not move before the end state is entered.
    game.StepSeconds(0.45f);
    EXPECT_EQ(game.state(), kInGame);
    EXPECT_EQ(gm().CurrentLevel(), 1);
    game.StepSeconds(0.1f);
    EXPECT_EQ(game.state(), kEndGame);
    EXPECT_TRUE(ProgressSaveLoad::gameDataList[0].won) << "the level that was played is marked";
    EXPECT_FALSE(ProgressSaveLoad::gameDataList[1].won);
    EXPECT_EQ(gm().dataLevel.level, 2);
    EXPECT_EQ(gm().dataLevel.displayLevel, 2);
    EXPECT_EQ(gm().GetPlayerDataManager()->GetDataLevel().level, 2) << "the record is stored";
    EXPECT_EQ(gm().resetAdsBaitCounter, 0);
    EXPECT_EQ(gm().level9Counter, 0);
    EXPECT_EQ(gm().loseRetryInterCounter, 2) << "only the interstitial request clears it";

    gm().LoadLevel();
    EXPECT_TRUE(gm().IsLevelLoading);
    // The manager pointer is cleared as soon as the load is asked for, so code that runs during a
    // load must expect null.
    EXPECT_EQ(gm().CurrentLevelManager(), nullptr);
    EXPECT_TRUE(gm().GetUiController()->Loading->activeSelf()) << "behind the loading cover";
    NextLevelLoaded();
    EXPECT_EQ(gm().GetUiController()->UiTop->textLevel->text, "LEVEL 2");
    EXPECT_EQ(game.LoadedSceneIndexes(), (std::vector<int>{0, 2})) << "the old level is unloaded";
}

TEST_F(GameManagerTest, ALossKeepsTheLevelAndCountsTowardsTheRetryInterstitial) {
    Finish(LevelResult::Lose);
    EXPECT_EQ(gm().CurrentLevel(), 1);
    EXPECT_FALSE(ProgressSaveLoad::gameDataList[0].won);
    // A loss raises both counters, while a win puts this one back to 0.
    EXPECT_EQ(gm().resetAdsBaitCounter, 1);
    EXPECT_EQ(gm().loseRetryInterCounter, 1);
}

TEST_F(GameManagerTest, WinningTheLastLevelWrapsToLevelOneAndDisplayLevelOne) {
    gm().LoadLevelWithIndex(3);
    NextLevelLoaded();
    Finish(LevelResult::Win);
    // The win itself just adds one, giving level 4 of 3. Wrapping is left to the next LoadLevel,
    // so code that runs on the end screen can see a level with no scene.
    EXPECT_EQ(gm().dataLevel.level, 4) << "past the last level scene until the next load";
    EXPECT_EQ(gm().dataLevel.maxLevelReached, 4);
    gm().LoadLevel();
    NextLevelLoaded();
    EXPECT_EQ(gm().dataLevel.level, 1);
    EXPECT_EQ(gm().dataLevel.displayLevel, 1);
    EXPECT_EQ(game.LoadedSceneIndexes(), (std::vector<int>{0, 1}));
    // The wrapped level is stored too, so a restart would not bring the 4 back.
    EXPECT_EQ(gm().GetPlayerDataManager()->GetDataLevel().level, 1);
    EXPECT_EQ(gm().GetUiController()->UiTop->textLevel->text, "LEVEL 1");
}

TEST_F(GameManagerTest, ASkipOnTheLastLevelGoesToLevelOne) {
    gm().LoadLevelWithIndex(3);
    NextLevelLoaded();
    // Set above 0 to show that skipping a level clears the counter as a win does.
    gm().resetAdsBaitCounter = 3;
    gm().LoadNextLevel();
    NextLevelLoaded();
    EXPECT_EQ(gm().dataLevel.level, 1);
    EXPECT_EQ(gm().dataLevel.displayLevel, 1);
    EXPECT_EQ(gm().resetAdsBaitCounter, 0);
}

TEST_F(GameManagerTest, ChoosingALevelStoresAFreshRecordAndNeverLowersTheHighestReached) {
    DataLevel far;
    // Level 12 is beyond this three-level build, but it is only written to the stored data and not
    // loaded.
    far.level = far.displayLevel = far.maxLevelReached = 12;
    gm().GetPlayerDataManager()->SetDataLevel(far);
    gm().resetAdsBaitCounter = 5;

    gm().LoadLevelWithIndex(2);
    NextLevelLoaded();
    // The expected record leaves maxLevelReached at its default, while GetMaxLevelReached must
    // still answer 12. The highest level therefore has to survive the writing of a fresh record.
    DataLevel expected;
    expected.level = expected.displayLevel = 2;
    EXPECT_EQ(gm().dataLevel, expected);
    EXPECT_EQ(gm().GetPlayerDataManager()->GetDataLevel(), expected);
    EXPECT_EQ(gm().GetPlayerDataManager()->GetMaxLevelReached(), 12);
    EXPECT_EQ(gm().resetAdsBaitCounter, 0);
    EXPECT_TRUE(ProgressSaveLoad::gameDataList[1].reached);
}

TEST_F(GameManagerTest, ALoadAskedForWhileAnotherIsOnItsWayLeavesOnlyTheLatestLevel) {
    // Requests made before the previous level was built: in the same frame, one frame later,
    // and the same level asked for twice.
    struct Case {
        std::vector<int> firstFrame, nextFrame;
    };
    // The last request wins in each case: 3 in the first, 2 in the second and 3 in the third. The
    // first list must not be empty, as its last entry is read when there is no second list.
    const Case cases[] = {{{2, 3}, {}}, {{3}, {2}}, {{3}, {3, 3}}};
    for (const Case& c : cases) {
        for (int index : c.firstFrame)
            gm().LoadLevelWithIndex(index);
        // One frame lets the first load get under way without finishing, so the next requests
        // arrive in the middle of it.
        game.Step(1);
        for (int index : c.nextFrame)
            gm().LoadLevelWithIndex(index);
        NextLevelLoaded();
        // Two more frames give an outdated load the chance to appear as an extra scene or a second
        // LevelManager.
        game.Step(2);
        const int latest = c.nextFrame.empty() ? c.firstFrame.back() : c.nextFrame.back();
        SCOPED_TRACE(latest);
        EXPECT_EQ(game.LoadedSceneIndexes(), (std::vector<int>{0, latest}));
        ASSERT_NE(gm().CurrentLevelManager(), nullptr);
        EXPECT_EQ(gm().CurrentLevelManager()->gameObject().scene()->buildIndex(), latest);
        EXPECT_EQ(game.FindAll<LevelManager>().size(), 1u);
        EXPECT_FALSE(gm().IsLevelLoading);
    }
}

TEST_F(GameManagerTest, ChoosingALevelOutsideTheBuildOpensTheRecordedLevelAndStoresNothing) {
    gm().LoadLevelWithIndex(50);
    NextLevelLoaded();
    EXPECT_EQ(gm().dataLevel, DataLevel{});
    EXPECT_EQ(gm().GetPlayerDataManager()->GetMaxLevelReached(), 1);

    // Moving to level 3 first makes the fallback visible: bad indexes must lead to the recorded
    // level, not simply to level 1.
    gm().LoadLevelWithIndex(3);
    NextLevelLoaded();
    // The raw stored text is compared, so any rewrite with different content would show.
    const std::string stored = game.settings().GetString(PlayerDataManager::KEY_DATA_LEVEL);
    // Index 0 is in the build but is the main scene, so it must be turned down just like 999 and
    // -4.
    for (int index : {999, 0, -4}) {
        SCOPED_TRACE(index);
        gm().LoadLevelWithIndex(index);
        NextLevelLoaded();
        EXPECT_EQ(gm().CurrentLevelManager()->gameObject().scene()->buildIndex(), 3);
        EXPECT_EQ(game.settings().GetString(PlayerDataManager::KEY_DATA_LEVEL), stored);
    }
}

TEST_F(GameManagerTest, ARecordOutsideTheBuildIsResetToLevelOneWhenLoaded) {
    DataLevel stray;
    // Level 0 has no level scene. The display level of 40 is reset along with it, so the two start
    // again together at 1.
    stray.level = 0;
    stray.displayLevel = 40;
    gm().dataLevel = stray;
    gm().LoadLevel();
    NextLevelLoaded();
    EXPECT_EQ(gm().dataLevel.level, 1);
    EXPECT_EQ(gm().dataLevel.displayLevel, 1);
}

TEST_F(GameManagerTest, TheFifthWinWithoutATrialMakesTheNextLevelOfferAFreeSkin) {
    // The wins play levels 1, 2, 3, 1 and 2, so the count has to survive the wrap. It reaches 5 on
    // the last end screen and is cleared while the following level loads.
    for (int win = 1; win <= 5; ++win) {
        Finish(LevelResult::Win);
        EXPECT_EQ(gm().freeSkinChangeCounter, win);
        gm().LoadLevel();
        NextLevelLoaded();
    }
    EXPECT_EQ(gm().freeSkinChangeCounter, 0) << "the sixth level scene offered the trial";
    Finish(LevelResult::Win);
    EXPECT_EQ(gm().freeSkinChangeCounter, 1) << "and wins count again from 0";
}

TEST_F(GameManagerTest, TheSixthLossAndRetryAsksForTheInterstitialThenCountsAgain) {
    gm().LoadLevelWithIndex(3); // past level 3, so the request is not held back by the level
    NextLevelLoaded();
    for (int loss = 1; loss <= 6; ++loss) {
        Finish(LevelResult::Lose);
        // Asking also counts as using the offer: on the sixth loss the call returns true and sets
        // the counter back to 0. It is therefore called exactly once per loss.
        EXPECT_EQ(gm().CheckLoseRetryInter(), loss == 6) << "loss " << loss;
        gm().LoadLevel();
        NextLevelLoaded();
    }
    EXPECT_EQ(gm().loseRetryInterCounter, 0);
}

TEST_F(GameManagerTest, ResumeEnablesTheJoystickOnlyWhilePlaying) {
    drift::GameObject* joystick = game.FindByName("Movement");
    ASSERT_NE(joystick, nullptr);

    // Pausing stops game time and resuming restores it in any state. The joystick depends on the
    // state as well, so the lobby, play and the end screen are each tried.
    gm().Pause();
    EXPECT_EQ(drift::Time::timeScale(), 0.0f);
    gm().Resume();
    EXPECT_EQ(drift::Time::timeScale(), 1.0f);
    EXPECT_FALSE(joystick->activeSelf()) << "resumed in the lobby";

    game.Play();
    gm().Pause();
    // Checked during play, where the joystick would otherwise be active, so its absence here is
    // due to the pause.
    EXPECT_FALSE(joystick->activeSelf());
    gm().Resume();
    EXPECT_TRUE(joystick->activeSelf());

    gm().CurrentLevelManager()->EndGame(LevelResult::Lose);
    ASSERT_TRUE(game.StepUntil([&] { return game.state() == kEndGame; }, 120));
    gm().Pause();
    gm().Resume();
    EXPECT_FALSE(joystick->activeSelf()) << "resumed on the end screen";
}

TEST_F(GameManagerTest, ReviveClearsTheResultAndEntersRevive) {
    Finish(LevelResult::Lose);
    gm().Revive();
    EXPECT_EQ(game.state(), static_cast<int>(GameState::REVIVE));
    // Without clearing the earlier loss, the revived level would still carry a decided result.
    EXPECT_EQ(gm().CurrentLevelManager()->Result, LevelResult::NotDecided);
    EXPECT_TRUE(game.FindByName("Movement")->activeSelf());
    // No frame is stepped after Revive, so the countdown still holds its full starting value and
    // can be compared exactly.
    EXPECT_EQ(gm().GameStateController().reviveGameAction->timeCountDownLeft, 3.0f);
}

TEST(GameManagerRules, TheInterstitialBetweenLevelsWaitsForLevelFourAndTheRemoteFlag) {
    struct Case {
        int level;
        bool remote;
        bool shows;
    };
    // Both conditions must hold. Level 3 with the flag on is refused, level 4 with it on is
    // allowed, and level 20 with it off is refused.
    for (Case c :
         {Case{1, true, false}, Case{2, true, false}, Case{3, true, false}, Case{4, true, true},
          Case{9, true, true}, Case{4, false, false}, Case{20, false, false}})
        EXPECT_EQ(ShouldShowInterEndGame(c.level, c.remote), c.shows)
            << "level " << c.level << " remote " << c.remote;
}

TEST_F(GameManagerTest, TheInterstitialRequestLogsWhyItWasHeldBack) {
    drift::Log::ClearRecent();
    gm().ShowInterAdsEndGame("end_game_win");
    EXPECT_TRUE(drift::Log::Contains("Endgamme < dataLevel 4"));
    // The level is checked before the remote flag, so it has to be raised to 4 before the second
    // reason can be logged.
    gm().dataLevel.level = 4;
    gm().ShowInterAdsEndGame("end_game_win");
    EXPECT_TRUE(drift::Log::Contains("config_show_ads_inter false")) << "the flag defaults to off";
    auto& network = game.fakes().ads();
    // Counts by format and placement, because the fake network may have recorded other adverts as
    // well.
    auto interstitials = [&] {
        return std::count_if(network.shows.begin(), network.shows.end(), [](const auto& s) {
            return s.format == drift::platform::AdFormat::Interstitial &&
                   s.placement == "end_game_win";
        });
    };
    EXPECT_EQ(interstitials(), 0);

    // The remote flag is switched on after the services are ready. The first two requests were
    // held back, so exactly one interstitial is expected from the third.
    ASSERT_TRUE(game.WaitForServices());
    game.fakes().remoteConfig().SetActive("config_show_ads_inter", "true");
    gm().ShowInterAdsEndGame("end_game_win");
    EXPECT_EQ(interstitials(), 1) << "from level 4 on, when the remote flag allows it";
}

} // namespace

namespace {

TEST(GameManagerLevels, ABrokenLevelFileIsLoggedWithItsPlaceAndSkipped) {
    HarnessOptions options;
    options.levels = {{"a.level", SmallLevel("A")},
                      {"broken.level", "name: Broken\n\n#####\n#@.*#\n#?#E#\n"},
                      {"c.level", SmallLevel("C")}};
    GameHarness game(options);
    ASSERT_TRUE(game.WaitForLobby());
    GameManager& gm = *game.gameManager();

    // Asks for level 2, the broken one. The load moves on by itself, so the record ends on 3 and
    // not on the level that was asked for.
    gm.LoadNextLevel();
    ASSERT_TRUE(game.WaitForLobby());
    EXPECT_TRUE(drift::Log::Contains(drift::LogLevel::Error, "broken.level:5:2:"));
    EXPECT_EQ(gm.CurrentLevel(), 3) << "went on to the next level";
    EXPECT_EQ(game.LoadedSceneIndexes(), (std::vector<int>{0, 3}));
}

TEST(GameManagerLevels, WhenNoLevelCanBeBuiltTheGameStopsTryingAndDoesNotCrash) {
    HarnessOptions options;
    // One file has no name header and the other has a header but no grid, so every level of the
    // build fails to load.
    options.levels = {{"x.level", "no header\n"}, {"y.level", "name: Y\n"}};
    GameHarness game(options);
    // The lobby cannot be waited for because no level arrives. A fixed number of frames is stepped
    // instead, which also shows that the search for a loadable level comes to an end.
    game.Step(30);
    EXPECT_TRUE(
        drift::Log::Contains(drift::LogLevel::Error, "No level of the build could be loaded"));
    EXPECT_EQ(game.gameManager()->CurrentLevelManager(), nullptr);
}

TEST(GameManagerLevels, AStartLevelOpensThatLevelAndStartsPlaying) {
    HarnessOptions options = ThreeLevels();
    options.game.startLevel = 2;
    GameHarness game(options);
    // Play is not called here: the option alone must take the game from start-up into play.
    ASSERT_TRUE(game.StepUntil([&] { return game.state() == kInGame; }, 60));
    EXPECT_EQ(game.gameManager()->CurrentLevel(), 2);
    EXPECT_TRUE(game.gameManager()->CurrentLevelManager()->swipeManager->gameObject().activeSelf());
    UiController* ui = game.gameManager()->GetUiController();
    ASSERT_TRUE(ui && ui->UiMainLobby);
    EXPECT_FALSE(ui->UiMainLobby->gameObject().activeInHierarchy())
        << "the lobby is not left over the level";
}

} // namespace

namespace {

TEST_F(GameManagerTest, AnEndStillPendingWhenTheLevelIsReloadedIsDropped) {
    game.Play();
    gm().CurrentLevelManager()->EndGame(LevelResult::Win);
    // At 0.2 seconds the end is still about 0.3 seconds away, so the reload happens while it is
    // pending.
    game.StepSeconds(0.2f);
    gm().LoadLevel(); // the in-game reset reloads the level during the delay
    ASSERT_TRUE(game.WaitForLobby());
    // A full second is well past the moment the old end was due. Had it survived the reload, the
    // fresh level would now be on the end screen and level 1 marked as won.
    game.StepSeconds(1);
    EXPECT_EQ(game.state(), kLobby);
    EXPECT_EQ(gm().CurrentLevel(), 1);
    EXPECT_FALSE(ProgressSaveLoad::gameDataList[0].won);
}

} // namespace
