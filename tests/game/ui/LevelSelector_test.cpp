// The level selector in the running game: its pages and dots, the looks of the level buttons,
// which buttons load their level, the page it opens on, and the highest level reached after a
// replay.
#include "support/GameHarness.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/ProgressSaveLoad.h"
#include "game/ui/ElementTabBottom.h"
#include "game/ui/LevelPagesSelectorGroup.h"
#include "game/ui/UiController.h"
#include "game/ui/UiTop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using drift::test::GameHarness;

namespace {

// The selector is opened, paged and tapped as a player would do it, and its buttons are compared
// with the saved progress behind them. Levels are numbered from 1, while pages, dots, buttons and
// progress entries are stored from 0, so the helpers and tests convert between the two. Progress
// has to be set before the panel opens, because opening is when the looks are worked out. A tap on
// an open level closes the panel, lets time run again and loads that level's scene; the test then
// waits for the lobby.
class LevelSelectorTest : public ::testing::Test {
protected:
    // The default of 98 fills four pages of 20 and leaves 18 on a fifth. A derived fixture can
    // pass a shorter build.
    explicit LevelSelectorTest(int levels = 98) : game(drift::test::SmallLevels(levels)) {}
    GameHarness game;

    void SetUp() override { ASSERT_TRUE(game.WaitForLobby()); }
    GameManager& gm() { return *game.gameManager(); }
    UiTop& top() { return *UiController::Main()->UiTop; }
    LevelPagesSelectorGroup& selector() { return *top().levelSelectorGroups; }
    // Level 1 is entry 0. The index is not checked, so the level must lie between 1 and the number
    // of buttons.
    LevelSelectorButton& button(int level) { return *selector().buttonsScripts[level - 1]; }
    // The top bar's button, tapped as a finger would.
    void OpenByTap() {
        ASSERT_TRUE(game.TapObject(top().btnSelectLevel->gameObject()));
        ASSERT_TRUE(selector().IsOpen());
    }
    // Besides moving there, arriving in a level's lobby marks it as reached, which shows in the
    // looks afterwards.
    void Goto(int level) {
        gm().LoadLevelWithIndex(level);
        ASSERT_TRUE(game.WaitForLobby());
    }
    // Gives the index of the active dot among the visible ones, or -1 when none is active. It also
    // checks on each call that as many dots show as there are pages, for instance five for 98
    // levels.
    int ActiveDot() {
        int active = -1, shown = 0;
        for (std::size_t i = 0; i < selector().listObjTabBottom.size(); ++i) {
            ElementTabBottom& dot = *selector().listObjTabBottom[i];
            if (!dot.gameObject().activeSelf()) continue;
            ++shown;
            if (dot.IsActiveTab()) active = static_cast<int>(i);
        }
        EXPECT_EQ(shown, selector().pageCounts);
        return active;
    }
};

TEST_F(LevelSelectorTest, NinetyEightLevelsMakeFivePagesOfTwentyTheLastWithEighteen) {
    OpenByTap();
    ASSERT_EQ(selector().totalLevels, 98);
    // Counted from the page objects themselves, so the split is checked apart from the pageCounts
    // field.
    std::vector<int> perPage;
    for (drift::GameObject* page :
         selector().scrollViewController->content->gameObject().children())
        perPage.push_back(static_cast<int>(page->children().size()));
    EXPECT_EQ(perPage, (std::vector<int>{20, 20, 20, 20, 18}));
    ASSERT_EQ(selector().buttonsScripts.size(), 98u);
    // The samples sit on the page edges: 1 and 20 bound the first page, 21 and 41 start the next
    // two, and 98 is the last button.
    for (int level : {1, 20, 21, 41, 98}) {
        EXPECT_EQ(button(level).whichLevel, level);
        EXPECT_EQ(button(level).text->text, std::to_string(level));
    }
    EXPECT_EQ(selector().pageCounts, 5);
    EXPECT_EQ(ActiveDot(), 0);
}

TEST_F(LevelSelectorTest, ButtonsShowLockedReachedCurrentAndWonByTileAndBadge) {
    Goto(5);
    // Entry 0 belongs to level 1, so entries 0, 1 and 6 are levels 1, 2 and 7.
    auto& progress = ProgressSaveLoad::gameDataList;
    progress[0].reached = progress[0].won = true; // won
    progress[1].reached = true;                   // reached by a skip, not won
    progress[6].reached = progress[6].won = true; // won, then replayed from level 5
    OpenByTap();
    struct Case {
        int level;
        LevelLook look;
        std::string sprite;
    };
    // Reached and locked levels share one tile picture. What tells them apart is the padlock and
    // whether the button can be pressed, so those are checked too.
    const Case cases[] = {
        {1, LevelLook::Won, selector().done},   {2, LevelLook::Reached, selector().off},
        {3, LevelLook::Locked, selector().off}, {5, LevelLook::Current, selector().current},
        {7, LevelLook::Won, selector().done},   {98, LevelLook::Locked, selector().off},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        LevelSelectorButton& b = button(c.level);
        EXPECT_EQ(b.Look(), c.look);
        EXPECT_EQ(b.imgHolder->sprite, c.sprite);
        EXPECT_EQ(b.button->interactable, c.look != LevelLook::Locked);
        EXPECT_EQ(b.checkedImg->activeSelf(), c.look == LevelLook::Won) << "the check mark";
        EXPECT_EQ(b.lockedImg->activeSelf(), c.look == LevelLook::Locked) << "the padlock";
    }

    // A won current level shows won; the looks are fresh on every opening.
    selector().OnClickClose();
    // Level 1 is now both current and won, and won takes precedence. Level 5 loses its current
    // look but stays open.
    Goto(1);
    OpenByTap();
    EXPECT_EQ(button(1).Look(), LevelLook::Won);
    EXPECT_EQ(button(5).Look(), LevelLook::Reached) << "level 5 was reached in the lobby";
}

TEST_F(LevelSelectorTest, ALockedButtonDoesNothingAndAnOpenOneClosesThePanelAndLoadsItsLevel) {
    // Entry 2 opens level 3 and leaves level 4 locked, which gives one button of each kind to tap.
    ProgressSaveLoad::gameDataList[2].reached = true;
    OpenByTap();
    EXPECT_EQ(drift::Time::timeScale(), 0) << "the game is paused behind the panel";
    ASSERT_TRUE(game.TapObject(button(4).gameObject()));
    EXPECT_TRUE(selector().IsOpen()) << "level 4 is locked";
    // A few frames give a wrongly started load time to show before the current level is checked.
    game.Step(3);
    EXPECT_EQ(gm().CurrentLevel(), 1);

    ASSERT_TRUE(game.TapObject(button(3).gameObject()));
    EXPECT_FALSE(selector().IsOpen());
    EXPECT_EQ(drift::Time::timeScale(), 1);
    ASSERT_TRUE(game.WaitForLobby());
    // Scene 0 stays loaded beside the level's own scene, whose index equals the level number;
    // level 1's scene is gone.
    EXPECT_EQ(game.LoadedSceneIndexes(), (std::vector<int>{0, 3}));
    EXPECT_EQ(top().textLevel->text, "LEVEL 3");
}

TEST_F(LevelSelectorTest, OpensOnTheCurrentLevelsPageAndTheDotsFollowThePages) {
    // With 20 buttons a page, level 45 is on page (45 - 1) / 20 = 2, counted from 0.
    Goto(45);
    OpenByTap();
    drift::ScrollSnap& pages = *selector().scrollViewController;
    EXPECT_EQ(pages.currentPage(), 2);
    EXPECT_EQ(selector().currentIndex, 2);
    EXPECT_EQ(ActiveDot(), 2);

    game.SwipeLeft(400); // a drag across the pages flips to the next one
    // The panel has stopped game time, so turning a page must work while the time scale is 0.
    game.StepSeconds(0.5f);
    EXPECT_EQ(pages.currentPage(), 3);
    EXPECT_EQ(ActiveDot(), 3);
    // The key and the wheel each get a frame of their own, so they count as two turns: from page 3
    // to 2, then to 1.
    drift::Input::QueueKey(drift::Key::Left);
    game.Step();
    drift::Input::QueueScroll({0, 1});
    game.Step();
    EXPECT_EQ(pages.currentPage(), 1) << "the left key, then the wheel up, turn back a page each";
    EXPECT_EQ(selector().currentIndex, 1);
    EXPECT_EQ(gm().CurrentLevel(), 45) << "turning pages loads nothing";

    game.PressKey(drift::Key::Back);
    EXPECT_FALSE(selector().IsOpen()) << "Escape closes it";
    EXPECT_EQ(drift::Time::timeScale(), 1);
}

class ShortBuildSelectorTest : public LevelSelectorTest {
protected:
    // Six levels fit on one page and keep the run of wins short.
    ShortBuildSelectorTest() : LevelSelectorTest(6) {}
};

TEST_F(ShortBuildSelectorTest, ReplayingAWonLevelKeepsTheHighestLevelReached) {
    // Starting from level 1, four collected wins lead to level 5, which is then the highest
    // reached.
    for (int level = 1; level <= 4; ++level) {
        ASSERT_TRUE(game.Finish(LevelResult::Win));
        ASSERT_TRUE(game.CollectWin());
    }
    PlayerDataManager& data = *gm().GetPlayerDataManager();
    ASSERT_EQ(data.GetMaxLevelReached(), 5);
    // More than one popup may be open; the loop goes on until CloseTopPopup reports that nothing
    // was left to close.
    while (UiController::Main()->CloseTopPopup()) // the prize the wins brought, as Escape would
        game.Step();

    OpenByTap();
    EXPECT_EQ(selector().pageCounts, 1);
    EXPECT_EQ(selector().buttonsScripts.size(), 6u);
    EXPECT_EQ(button(2).Look(), LevelLook::Won);
    EXPECT_EQ(button(5).Look(), LevelLook::Current);
    ASSERT_TRUE(game.TapObject(button(2).gameObject()));
    ASSERT_TRUE(game.WaitForLobby());
    // Both numbers must follow the replay down to 2, while the highest level is kept separately.
    EXPECT_EQ(gm().dataLevel.level, 2);
    EXPECT_EQ(gm().dataLevel.displayLevel, 2);
    EXPECT_EQ(data.GetMaxLevelReached(), 5) << "a replay does not lower the highest level";

    OpenByTap();
    // Level 5 is no longer current, but it was reached, so its button can still be pressed.
    EXPECT_EQ(button(5).Look(), LevelLook::Reached) << "and the way back stays open";
    EXPECT_EQ(button(2).Look(), LevelLook::Won);
}

} // namespace
