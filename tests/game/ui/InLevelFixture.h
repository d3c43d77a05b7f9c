#pragma once
// The game headless on nine copies of one small level with its own hint table, for the tests of
// what happens inside a level: the in-game bar, hints, tutorials, the lose screen.
//
//   #######
//   #E#####     The character starts at the bottom right. Up, left (smashing the target on
//   #.#####     the way) and up again win: hint "8 4 8". A first move left or up ends next to
//   #.*...#     the target row without smashing anything.
//   #####.#
//   #####@#
//   #######
#include "support/GameHarness.h"

#include "engine/physics/Rigidbody2D.h"
#include "game/board/GateScript.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/Profile.h"
#include "game/enemies/HintFunction.h"
#include "game/player/Player.h"
#include "game/ui/PopUpWarningHint.h"
#include "game/ui/PopupDialogCanvas.h"
#include "game/ui/UIIngame.h"
#include "game/ui/UiController.h"
#include "game/ui/UiLose.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace drift::test {

inline const char* const kCornerGrid = "#######\n"
                                       "#E#####\n"
                                       "#.#####\n"
                                       "#.*...#\n"
                                       "#####.#\n"
                                       "#####@#\n"
                                       "#######\n";
inline const std::vector<MovingDirection> kCornerSolution = {
    MovingDirection::UP, MovingDirection::LEFT, MovingDirection::UP};

// Nine levels (the ninth is where hint and skip are free); `headers` adds header lines to some.
inline HarnessOptions InLevelOptions(const std::map<int, std::string>& headers = {}) {
    HarnessOptions options;
    for (int level = 1; level <= 9; ++level) {
        const auto extra = headers.find(level);
        options.levels.push_back(
            {"level" + std::to_string(level) + ".lvl",
             "name: Corner " + std::to_string(level) + "\n" +
                 (extra == headers.end() ? std::string() : extra->second + "\n") + "\n" +
                 kCornerGrid});
    }
    return options;
}

class InLevelTest : public ::testing::Test {
protected:
    explicit InLevelTest(HarnessOptions options = InLevelOptions()) : game(std::move(options)) {}

    GameHarness game;

    void SetUp() override {
        ASSERT_TRUE(game.WaitForLobby());
        std::string table;
        for (int level = 1; level <= 9; ++level)
            table += std::to_string(level) + " 8 4 8\n";
        gm().hintTotalManager.hintListFile = table;
        gm().hintTotalManager.Init();
    }

    GameManager& gm() { return *game.gameManager(); }
    UiController& ui() { return *gm().GetUiController(); }
    UIIngame& bar() { return *ui().UIIngame; }
    UiLose& lose() { return *ui().UiLose; }
    LevelManager& level() { return *gm().CurrentLevelManager(); }
    Player& player() { return *level().player; }
    HintFunction& hint() { return *level().hintFunction; }
    platform::FakeAdMediation& network() { return game.fakes().ads(); }
    int gold() { return gm().Profile().GetGold(); }
    void SetGold(int coins) { gm().GetPlayerDataManager()->SetGold(coins); }

    // Opens a level's lobby and starts playing it.
    void PlayLevel(int index) {
        if (gm().CurrentLevel() != index || game.state() != static_cast<int>(GameState::LOBBY)) {
            gm().LoadLevelWithIndex(index);
            ASSERT_TRUE(game.WaitForLobby());
        }
        game.Play();
        ASSERT_EQ(game.state(), static_cast<int>(GameState::IN_GAME));
    }
    // A swipe, then frames until the character rests and takes input again.
    bool Move(MovingDirection d) {
        switch (d) {
        case MovingDirection::LEFT:
            game.SwipeLeft();
            break;
        case MovingDirection::RIGHT:
            game.SwipeRight();
            break;
        case MovingDirection::UP:
            game.SwipeUp();
            break;
        case MovingDirection::DOWN:
            game.SwipeDown();
            break;
        default:
            break;
        }
        return game.StepUntil([&] {
            return !gm().CurrentLevelManager() || player().isAcceptingMoveInput ||
                   level().Result != LevelResult::NotDecided;
        });
    }
    // The arrow the character shows, as a direction; STAY when none.
    MovingDirection Arrow() {
        GameObject* arrows = player().hintArrows.get();
        if (!arrows->activeInHierarchy()) return MovingDirection::STAY;
        for (std::size_t i = 0; i < arrows->children().size(); ++i)
            if (arrows->children()[i]->activeSelf()) return static_cast<MovingDirection>(i + 1);
        return MovingDirection::STAY;
    }
    // The character dies: the level is lost and, half a second later, the lose screen opens.
    void Lose() {
        player().reviveAndTeleportBackToInitialPosition();
        ASSERT_TRUE(game.StepUntil([&] { return lose().IsShow(); }, 120));
    }
    bool MessageShown(const std::string& text) {
        auto* dialog = FindObjectOfType<PopupDialogCanvas>(true);
        return dialog && dialog->isShow() && dialog->text->text == text;
    }
    // Full-screen adverts asked for, as "format placement".
    std::vector<std::string> FullScreenShows() {
        std::vector<std::string> out;
        for (const auto& shown : network().shows)
            if (shown.format == platform::AdFormat::Interstitial)
                out.push_back("interstitial " + shown.placement);
            else if (shown.format == platform::AdFormat::Rewarded)
                out.push_back("video " + shown.placement);
        return out;
    }
};

} // namespace drift::test
