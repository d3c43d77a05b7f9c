// The tutorials of a level in the running game: the first swipe, the first swipe then the first
// smashed target, and the pointer to the free hint and skip of level 9 with its counter.
#include "game/ui/InLevelFixture.h"

#include "game/enemies/TutorialManager.h"

#include <gtest/gtest.h>

using namespace drift;
using drift::test::InLevelOptions;
using drift::test::InLevelTest;
using MD = MovingDirection;

namespace {

// Puts one tutorial header line into level 1, so the derived fixtures differ just in that line.
// Their tests step the game, swipe, and check that the tutorial objects and the bar take turns:
// the bar stays down while a tutorial step is showing and comes up after the last one.
class TutorialTest : public InLevelTest {
protected:
    explicit TutorialTest(const std::string& header) : InLevelTest(InLevelOptions({{1, header}})) {}
    // A null reference reads as hidden, so a hidden check also passes for an object that does not
    // exist; the checks that expect true are what prove it is there.
    bool Shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }
    bool BarShown() { return bar().IsShow(); }
};

class SwipeTutorialTest : public TutorialTest {
protected:
    SwipeTutorialTest() : TutorialTest("tutorial: swipe") {}
};

class SwipeTargetTutorialTest : public TutorialTest {
protected:
    SwipeTargetTutorialTest() : TutorialTest("tutorial: swipe-target") {}
};

TEST_F(SwipeTutorialTest, TheBarWaitsForTheFirstSwipe) {
    // The cast to a reference throws when the header produced another manager, which ends the test
    // here. This type and the TutorialManagerLevel1 of the swipe-target test differ by one
    // underscore and are not interchangeable.
    auto& tutorial = dynamic_cast<TutorialManager_Level1&>(*level().tutorialManager);
    EXPECT_FALSE(Shown(tutorial.tutGameObject)) << "nothing in the lobby";
    PlayLevel(1);
    game.Step();
    EXPECT_TRUE(Shown(tutorial.tutGameObject));
    EXPECT_FALSE(BarShown());
    game.SwipeUp();
    game.Step(2);
    EXPECT_FALSE(Shown(tutorial.tutGameObject));
    EXPECT_TRUE(BarShown());
    EXPECT_FALSE(tutorial.enabled()) << "it is done";
}

TEST_F(SwipeTargetTutorialTest, TheSecondStepWaitsForASmashedTarget) {
    auto& tutorial = dynamic_cast<TutorialManagerLevel1&>(*level().tutorialManager);
    PlayLevel(1);
    game.Step();
    EXPECT_TRUE(Shown(tutorial.tutGameObject));
    EXPECT_FALSE(Shown(tutorial.tutGameObject2));
    // Up: along the right wall, past no target.
    ASSERT_TRUE(Move(MD::UP));
    game.StepSeconds(1);
    EXPECT_FALSE(Shown(tutorial.tutGameObject));
    EXPECT_TRUE(Shown(tutorial.tutGameObject2)) << "now the target";
    EXPECT_FALSE(BarShown());
    // Left smashes the target on the way.
    game.SwipeLeft();
    // The smash comes somewhere along the slide, so the test polls for it; the limit of 60 turns a
    // missed target into a failure instead of an endless wait.
    ASSERT_TRUE(game.StepUntil([&] { return !Shown(tutorial.tutGameObject2); }, 60));
    EXPECT_TRUE(BarShown());
    EXPECT_FALSE(bar().IsBaitAnimPlaying());
}

class HintSkipTutorialTest : public InLevelTest {
protected:
    // Level 9 is used because the counter under test, level9Counter, belongs to it. The target
    // number in the header counts from one, so target=1 is the first target.
    HintSkipTutorialTest()
        : InLevelTest(InLevelOptions({{9, "tutorial: hint-skip target=1 active=true score=0"}})) {}
    // Looks the manager up on each call instead of keeping a reference, since the test resets the
    // level halfway and must then talk to the manager in place at that time.
    TutorialManager_Event& tutorial() {
        return dynamic_cast<TutorialManager_Event&>(*level().tutorialManager);
    }
    bool Shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }
};

TEST_F(HintSkipTutorialTest, AStuckPlayerIsPointedToTheFreeButtonsAndLaterToTheHint) {
    // Loading and Play are separate here so that time can pass in the lobby between them.
    gm().LoadLevelWithIndex(9);
    ASSERT_TRUE(game.WaitForLobby());
    // Five seconds is longer than the 3.5 s the pointer waits, so if lobby time counted, the
    // pointer would already show at the first check below.
    game.StepSeconds(5); // the lobby is no part of being stuck
    game.Play();
    // The two waits bracket the moment: hidden at 3.4 s, shown at 3.6 s.
    game.StepSeconds(3.4f);
    EXPECT_FALSE(Shown(tutorial().tutGameObject2));
    game.StepSeconds(0.2f);
    EXPECT_TRUE(Shown(tutorial().tutGameObject2)) << "3.5 s into play, still on the start";
    EXPECT_FALSE(Shown(tutorial().tutorialObjHint));

    bar().btnHint->Click();
    game.Step();
    EXPECT_FALSE(Shown(tutorial().tutGameObject2)) << "answered through the buttons";
    EXPECT_GT(gm().level9Counter, 0);
    bar().CloseBoards();

    // A later attempt starts with the hint guidance; the character waits for the buttons.
    bar().btnResetLevel->Click();
    ASSERT_TRUE(game.WaitForLobby());
    game.Play();
    game.Step();
    EXPECT_TRUE(Shown(tutorial().tutorialObjHint));
    // Serves two checks: the position must equal it while the guidance is up and differ from it
    // after the guidance is gone.
    const Vec3 start = player().transform().position();
    game.SwipeUp();
    game.StepSeconds(0.5f);
    EXPECT_EQ(player().transform().position(), start) << "no swipe while the guidance is up";
    bar().btnSkip->Click();
    game.Step();
    EXPECT_FALSE(Shown(tutorial().tutorialObjHint));
    bar().CloseBoards();
    ASSERT_TRUE(Move(MD::UP));
    EXPECT_NE(player().transform().position(), start) << "swipes are back";

    // The free hint clears the counter: the next attempt starts plain.
    bar().btnHint->Click();
    bar().btnBoardHintPayGold->Click();
    // Read before any further step, so the click itself has to clear the counter.
    EXPECT_EQ(gm().level9Counter, 0);
    ASSERT_TRUE(game.WaitForLobby());
    ui().PopUpWarningHint->Hide();
    game.Play();
    game.Step();
    EXPECT_FALSE(Shown(tutorial().tutorialObjHint));
}

TEST_F(HintSkipTutorialTest, AWinClearsTheCounter) {
    PlayLevel(9);
    for (MD move : drift::test::kCornerSolution)
        ASSERT_TRUE(Move(move));
    // Without this check the zero at the end would prove nothing, as the counter might never have
    // risen. It also shows that the last move alone does not clear it; reaching END_GAME does.
    EXPECT_GT(gm().level9Counter, 0) << "moving after the pointer was set up counts";
    ASSERT_TRUE(
        game.StepUntil([&] { return game.state() == static_cast<int>(GameState::END_GAME); }));
    EXPECT_EQ(gm().level9Counter, 0);
}

} // namespace
