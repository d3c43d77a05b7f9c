// The game's four states and what entering them does, in the running game.
#include "support/GameHarness.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "game/audio/SoundManager.h"
#include "game/core/FSMState.h"
#include "game/core/GameFSM.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/data/DataTableLoader.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/ProgressSaveLoad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using drift::test::GameHarness;
using drift::test::HarnessOptions;

namespace {

class GameFSMTest : public ::testing::Test {
protected:
    GameHarness game;
    GameManager& gm() { return *game.gameManager(); }
    GameFSM& fsm() { return gm().GameStateController(); }
    PlayerDataManager& playerData() { return *gm().GetPlayerDataManager(); }

    // The accessors above dereference what they get without a check, so no test body may run
    // before the game is up.
    void SetUp() override { ASSERT_TRUE(game.WaitForLobby()); }

    void ReloadIntoLobby() {
        // Loading a level enters the lobby state again even when the game is already in it, and
        // the tests below use this to repeat the entry work.
        gm().LoadLevel();
        // A failed assertion here returns from this helper alone; the calling test carries on.
        ASSERT_TRUE(game.WaitForLobby());
    }

    // A reward table of two prizes, so the chest has something to offer.
    void UseRewardTable() {
        // A new table set replaces the loaded one, so everything but these two rewards is left at
        // its default.
        auto tables = std::make_shared<GameDataTables>();
        tables->rewardEndGame.Datas = {{TypeEquipment::HAT, 3, 2, 50},
                                       {TypeEquipment::PET, 2, 4, 80}};
        playerData().SetTables(tables);
    }
};

TEST_F(GameFSMTest, HasTheFourGameStatesEachWithItsAction) {
    EXPECT_EQ(fsm().Name(), "Game FSM");
    struct Case {
        GameState state;
        FSMState* held;
        FSMAction* action;
    };
    // States are registered under the integer value of their enum entry, which is what the lookup
    // in the loop relies on.
    for (Case c : {Case{GameState::LOBBY, fsm().lobbyGameState, fsm().lobbyGameAction.get()},
                   Case{GameState::IN_GAME, fsm().inGameState, fsm().inGameAction.get()},
                   Case{GameState::END_GAME, fsm().endGameState, fsm().endGameAction.get()},
                   Case{GameState::REVIVE, fsm().reviveGameState, fsm().reviveGameAction.get()}}) {
        FSMState* state = fsm().GetState(static_cast<int>(c.state));
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state, c.held);
        EXPECT_EQ(state->GetActions(), (std::vector<FSMAction*>{c.action}));
        EXPECT_EQ(c.action->GetOwner(), state);
    }
}

TEST_F(GameFSMTest, ChangeStateIgnoresValuesOutsideTheFourStates) {
    drift::Log::ClearRecent();
    // 4 and -1 lie just beyond the two ends of the valid range. Entering the lobby logs "Level 1",
    // so the missing message shows that the entry did not run again.
    fsm().ChangeState(static_cast<GameState>(4));
    fsm().ChangeState(static_cast<GameState>(-1));
    EXPECT_EQ(game.state(), static_cast<int>(GameState::LOBBY));
    EXPECT_FALSE(drift::Log::Contains("Level 1")) << "the lobby was not entered again";
}

TEST_F(GameFSMTest, ALevelLoadedInTheLobbyRunsTheLobbyEntryAgain) {
    // The flag is cleared both in memory and in the saved data, so finding it set afterwards can
    // only come from the new lobby entry.
    ProgressSaveLoad::gameDataList[0].reached = false;
    ProgressSaveLoad::SaveData(ProgressSaveLoad::gameDataList);
    drift::Log::ClearRecent();
    ReloadIntoLobby();
    EXPECT_TRUE(drift::Log::Contains("Level 1"));
    EXPECT_TRUE(ProgressSaveLoad::ReadData()->at(0).reached) << "marked and written again";
}

TEST_F(GameFSMTest, EveryLobbyEntryWithThreeKeysOpensTheChest) {
    UseRewardTable();
    // The counts lie below, at and above the limit of three.
    for (int keys : {2, 3, 5}) {
        playerData().SetKey(keys);
        // The keys are not set again between the two entries, so the second chest shows that
        // opening it on entry does not bring them below three.
        for (int entry = 0; entry < 2; ++entry) {
            drift::Log::ClearRecent();
            ReloadIntoLobby();
            EXPECT_EQ(drift::Log::Contains("Chest of keys"), keys >= 3) << keys << " keys";
        }
    }
}

TEST_F(GameFSMTest, AStoredRewardIndexPastTheTableOpensTheChestWithTheLastReward) {
    UseRewardTable();
    playerData().SetKey(3);
    // With two rewards the last index is 1, so a stored 7 is brought down to 1, the PET entry.
    playerData().SetCurrentIndexRewardEndGame(7);
    drift::Log::ClearRecent();
    ReloadIntoLobby();
    EXPECT_TRUE(drift::Log::Contains("Chest of keys with reward PET 2"));
}

TEST_F(GameFSMTest, WithoutARewardTableTheChestStaysShut) {
    playerData().SetTables(std::make_shared<GameDataTables>());
    // Four keys would be enough for the chest, so the empty table is the one thing keeping it
    // shut.
    playerData().SetKey(4);
    drift::Log::ClearRecent();
    ReloadIntoLobby();
    EXPECT_FALSE(drift::Log::Contains("Chest of keys"));
    EXPECT_EQ(game.state(), static_cast<int>(GameState::LOBBY));
}

TEST_F(GameFSMTest, TheMusicFollowsTheStates) {
    SoundManager* sound = SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->bgMusic);
    drift::AudioSource& music = *sound->bgMusic;
    const auto& tunes = sound->soundData.audioBGM;
    // The end of the three-tune range is also what the search returns when nothing matches. The
    // list must hold at least three tunes for this to be valid.
    auto isLevelTune = [&] {
        return music.isPlaying() &&
               std::find(tunes.begin(), tunes.begin() + 3, music.clip) != tunes.begin() + 3;
    };
    EXPECT_TRUE(isLevelTune()) << "the lobby starts one of the first three tunes";

    game.Play();
    gm().CurrentLevelManager()->EndGame(LevelResult::Lose);
    ASSERT_TRUE(
        game.StepUntil([&] { return game.state() == static_cast<int>(GameState::END_GAME); }, 60));
    EXPECT_EQ(music.clip, sound->soundData.AudioLose);
    EXPECT_TRUE(music.isPlaying());

    ReloadIntoLobby();
    EXPECT_TRUE(isLevelTune());
    // Long enough for a fade begun on the end screen to run out; one that was still active would
    // silence the new tune here.
    game.StepSeconds(1.5f);
    EXPECT_TRUE(music.isPlaying()) << "the end screen's fade-out does not stop the lobby's tune";
}

TEST(ChestRewardIndex, ClampsToTheTable) {
    struct Case {
        int stored, size, expected;
    };
    // Index 3 of 3 is one past the end and becomes 2, and -1 becomes 0. An empty table has no
    // valid index, so the answer is -1, which callers must check before indexing.
    for (Case c : {Case{0, 3, 0}, Case{2, 3, 2}, Case{3, 3, 2}, Case{40, 3, 2}, Case{-1, 3, 0},
                   Case{0, 0, -1}})
        EXPECT_EQ(ChestRewardIndex(c.stored, c.size), c.expected) << c.stored << " of " << c.size;
}

} // namespace
