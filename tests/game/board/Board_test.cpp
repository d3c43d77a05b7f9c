// Floor cells, push boxes, targets, the score keeper and the exit gate on fixture levels.
#include "game/board/BoardFixture.h"

#include "engine/gfx/SpriteRenderer.h"
#include "engine/physics/Collider2D.h"
#include "game/audio/SoundManager.h"
#include "game/board/Blocks.h"
#include "game/board/CutObject.h"

#include <algorithm>

using namespace drift;
using drift::test::AtCell;
using drift::test::Board;
using MD = MovingDirection;

namespace {

// Finds the target by the cell its inner collider lies in and returns that collider's parent, the
// object a smash switches off. Gives null when the cell has no target.
GameObject* TargetAt(const Board& b, level::Cell c) {
    for (auto* inner : FindObjectsOfType<CutObjectInnerCollider>(true))
        if (b.CellOf(inner->transform()) == c) return inner->gameObject().parent();
    return nullptr;
}

// The slide runs along row 1 over targets in columns 3, 5 and 7, so the third smash comes right
// above the exit and the swipe down leads straight into it.
TEST(Board, ThreeTargetsOpenTheExitOnTheFrameOfTheThirdSmashAndEnteringItWins) {
    Board b("#########\n"
            "#@.*.*.*#\n"
            "#######E#\n");
    EXPECT_EQ(b.score->scoreToEndOfThisLevel, 3);
    EXPECT_EQ(b.score->lifeLeft, 1);
    b.Swipe(MD::RIGHT);
    int maxScore = 0;
    // Stepped by hand so that the gate can be compared with the score in each frame: it may open
    // neither before the third smash nor a frame after it. The time limit ends the loop if the
    // character does not come to rest. Should the loop not run at all, maxScore stays 0 and fails
    // the check below.
    while (!b.player->isAcceptingMoveInput) {
        b.Step();
        maxScore = std::max(maxScore, b.score->currentScore);
        EXPECT_EQ(b.gate->isOpening, b.score->currentScore == 3)
            << "score " << b.score->currentScore << " at " << Time::time();
        ASSERT_LT(Time::time(), 5.0f);
    }
    EXPECT_EQ(maxScore, 3);
    EXPECT_TRUE(b.score->isDoorOpened);
    EXPECT_TRUE(AtCell(b, {7, 1}));
    auto* gateBox = b.gate->GetComponent<BoxCollider2D>();
    EXPECT_TRUE(gateBox->isTrigger());
    EXPECT_EQ(gateBox->size(), (Vec2{0.5f, 0.5f}));

    b.Swipe(MD::DOWN);
    ASSERT_TRUE(b.StepUntil([&] { return b.gate->isHereAndGateOpen; }, 60));
    EXPECT_FALSE(b.player->isAcceptingMoveInput);
    EXPECT_EQ(b.speed(), 0);
    // The gate's flag comes first; the win is read after one more step.
    b.Step();
    EXPECT_EQ(b.level->Result, LevelResult::Win);
    b.StepSeconds(0.6f);
    EXPECT_NEAR(b.player->transform().localScale().x, 0, 1e-4f)
        << "the character shrank into the gate";
    EXPECT_EQ(b.player->transform().position().xy(), b.gate->transform().position().xy());
    EXPECT_EQ(b.score->currentScore, 3);
}

TEST(Board, AClosedExitStopsTheCharacterAndALevelWithoutTargetsStartsOpen) {
    {
        // The target below the start is off the character's path. It keeps the score short of its
        // goal, and so the exit closed.
        Board b("#####\n"
                "#@.E#\n"
                "#*###\n"
                "#####\n");
        ASSERT_TRUE(b.Move(MD::RIGHT));
        EXPECT_TRUE(AtCell(b, {2, 1})) << "stopped in front of the closed exit";
        EXPECT_FALSE(b.gate->isHereAndGateOpen);
    }
    {
        Board b("#####\n"
                "#@.E#\n"
                "#####\n");
        b.Step();
        EXPECT_TRUE(b.gate->isOpening) << "open from the first in-game frame";
        b.Swipe(MD::RIGHT);
        // Waits for the result and not for input, since a character inside the open gate is not
        // given its input back.
        ASSERT_TRUE(b.StepUntil([&] { return b.level->Result == LevelResult::Win; }, 60));
    }
}

TEST(Board, ATargetInTheNextRowIsNotSmashed) {
    // The target at {3,2} lies directly below {3,1}, which the slide from column 1 to column 5
    // crosses, so a smash that reached into the next row would score here.
    Board b("#######\n"
            "#@....#\n"
            "#..*..#\n"
            "###E###\n");
    ASSERT_TRUE(b.Move(MD::RIGHT));
    EXPECT_TRUE(AtCell(b, {5, 1}));
    EXPECT_EQ(b.score->currentScore, 0);
    EXPECT_TRUE(TargetAt(b, {3, 2})->activeSelf());
}

TEST(Board, TheSmashEffectStaysAndTheTargetIsGone) {
    Board b("#####\n"
            "#@*.#\n"
            "##E##\n");
    GameObject* target = TargetAt(b, {2, 1});
    ASSERT_NE(target, nullptr);
    // Fetched before the move, since the smash takes the effect out of the target: afterwards it
    // has no parent and cannot be reached as child 2. Left under the switched-off target it would
    // not be active in the scene.
    GameObject* effect = &target->transform().GetChild(2).gameObject();
    ASSERT_TRUE(b.Move(MD::RIGHT));
    EXPECT_FALSE(target->activeSelf());
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_EQ(effect->parent(), nullptr);
    EXPECT_EQ(b.score->currentScore, 1);
}

TEST(Board, ABoxPushedAtATargetStopsBeforeItUntilTheCharacterIsNear) {
    Board b("#######\n"
            "#@$.*.#\n"
            "#.....#\n"
            "###E###\n");
    ASSERT_TRUE(b.Move(MD::RIGHT));
    EXPECT_TRUE(AtCell(b, {2, 1}));
    ASSERT_NE(BoxAt(b, {3, 1}), nullptr) << "the box stops on the cell before the target";
    EXPECT_EQ(b.score->currentScore, 0);

    // Round the box and back along the row from the other side: the character smashes the
    // target, then pushes the box on to the far wall and stops behind it.
    for (MD m : {MD::DOWN, MD::RIGHT, MD::UP})
        ASSERT_TRUE(b.Move(m));
    EXPECT_TRUE(AtCell(b, {5, 1}));
    EXPECT_EQ(b.score->currentScore, 0);
    // From column 5 the character crosses the target in 4, meets the box in 3 and pushes it to 1,
    // which leaves the character in 2.
    ASSERT_TRUE(b.Move(MD::LEFT));
    EXPECT_EQ(b.score->currentScore, 1);
    EXPECT_NE(BoxAt(b, {1, 1}), nullptr);
    EXPECT_TRUE(AtCell(b, {2, 1}));
}

TEST(Board, TheCharacterSlidesOnBehindAFastBoxAndStopsWhenItSlows) {
    Board b("##########\n"
            "#@$......#\n"
            "#*########\n"
            "#E########\n");
    PushBox* box = BoxAt(b, {2, 1});
    ASSERT_NE(box, nullptr);
    b.Swipe(MD::RIGHT);
    bool carried = false;
    // Both conditions must hold in the same frame: the box still fast, and the character past the
    // centre of column 2, where the box stood. A character that stopped on touching the box would
    // not get that far.
    ASSERT_TRUE(b.StepUntil([&] {
        // While the box runs at 3 units a second or more, the character keeps sliding.
        if (box->rgbd->speed() >= Player::kBoxCarrySpeed &&
            b.player->transform().position().x > b.CellCentre({2, 1}).x)
            carried = true;
        return b.player->isAcceptingMoveInput;
    }));
    EXPECT_TRUE(carried);
    EXPECT_NE(BoxAt(b, {8, 1}), nullptr) << "the box stops at the wall on its last cell";
    EXPECT_TRUE(drift::test::Near(box->transform().position(), b.CellCentre({8, 1})));
    EXPECT_TRUE(AtCell(b, {7, 1})) << "the character stops right behind it";

    // Against a box that cannot move the character stops at once.
    ASSERT_TRUE(b.Move(MD::LEFT));
    ASSERT_TRUE(b.Move(MD::RIGHT));
    EXPECT_TRUE(AtCell(b, {7, 1}));
    EXPECT_NE(BoxAt(b, {8, 1}), nullptr);
}

TEST(Board, ARowOfBoxesMovesAsOneAndEveryBoxStopsOnACell) {
    Board b("#######\n"
            "#@$$..#\n"
            "#*#E###\n"
            "#######\n");
    // The boxes go from columns 2 and 3 to 4 and 5, the last free cells before the wall, so the
    // push on the first box has to reach the second.
    ASSERT_TRUE(b.Move(MD::RIGHT));
    ASSERT_NE(BoxAt(b, {4, 1}), nullptr);
    ASSERT_NE(BoxAt(b, {5, 1}), nullptr);
    EXPECT_TRUE(drift::test::Near(BoxAt(b, {4, 1})->transform().position(), b.CellCentre({4, 1})));
    EXPECT_TRUE(drift::test::Near(BoxAt(b, {5, 1})->transform().position(), b.CellCentre({5, 1})));
    EXPECT_TRUE(AtCell(b, {3, 1}));
}

TEST(Board, ABoxStopsInFrontOfTheExitOpenOrClosed) {
    {
        Board b("#######\n"
                "#@$..E#\n"
                "#*#####\n"
                "#######\n");
        ASSERT_TRUE(b.Move(MD::RIGHT));
        EXPECT_NE(BoxAt(b, {4, 1}), nullptr);
        EXPECT_TRUE(AtCell(b, {3, 1}));
    }
    // Open: the character would pass into it, a box stays in front, and so does the character
    // behind the box.
    Board b("#######\n"
            "#@$..E#\n"
            "#######\n");
    // Without targets the gate opens during this step, so the push below meets it already open.
    b.Step();
    ASSERT_TRUE(b.gate->isOpening);
    ASSERT_TRUE(b.Move(MD::RIGHT));
    EXPECT_TRUE(drift::test::Near(BoxAt(b, {4, 1})->transform().position(), b.CellCentre({4, 1})));
    EXPECT_TRUE(AtCell(b, {3, 1}));
    EXPECT_FALSE(b.gate->isHereAndGateOpen);
}

TEST(Board, ABoxStopsAtAClosedGateAndOnItsLastCell) {
    Board b("#######\n"
            "#@$..E#\n"
            "#*#####\n"
            "#######\n");
    ASSERT_TRUE(b.Move(MD::RIGHT));
    EXPECT_NE(BoxAt(b, {4, 1}), nullptr);
    EXPECT_TRUE(AtCell(b, {3, 1}));
    // The box also keeps the floor cell it stood in last. That has to be the one it rests on, in
    // column 4, and not one it passed on the way.
    EXPECT_TRUE(drift::test::Near(BoxAt(b, {4, 1})->lastPlayBlockStandingIn->transform().position(),
                                  b.CellCentre({4, 1})));
}

TEST(Board, ACharacterRunningIntoASolidTargetStopsInFrontOfItInsteadOfFreezing) {
    Board b("######\n"
            "#@..*#\n"
            "##E###\n");
    GameObject* target = TargetAt(b, {4, 1});
    // As a box beside it would leave it, with nothing to switch it back.
    target->GetComponent<CutObjectOuterCollider>()->SetEnabled(false);
    // Child 0 carries the inner collider. Made solid, it has to stop the character in column 3,
    // unsmashed, and the character must still come to rest there.
    auto* inner = target->transform().GetChild(0).gameObject().GetComponent<BoxCollider2D>();
    inner->SetIsTrigger(false);
    inner->SetSize({2, 2});
    ASSERT_TRUE(b.Move(MD::RIGHT));
    EXPECT_TRUE(AtCell(b, {3, 1}));
    EXPECT_EQ(b.score->currentScore, 0);
}

// The box in row 3 stays at rest throughout. It must not switch off the sound that the sliding box
// in row 1 has switched on.
TEST(Board, TheDragSoundPlaysWhileABoxSlidesFastEvenBesideABoxAtRest) {
    Board b("########\n"
            "#@$....#\n"
            "#......#\n"
            "#$.*...#\n"
            "###E####\n");
    SoundManager* sound = SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    PushBox* sliding = BoxAt(b, {2, 1});
    b.Swipe(MD::RIGHT);
    bool heard = false;
    ASSERT_TRUE(b.StepUntil([&] {
        // One fast frame with the sound on is enough for heard. The silence at rest also covers
        // the frames before the character reaches the box; speeds between the two limits are not
        // checked.
        const float speed = sliding->rgbd->speed();
        if (speed > PushBox::kDragSoundSpeed) {
            heard = heard || sound->isPlayBoxDrag;
        } else if (speed < 1e-3f) {
            EXPECT_FALSE(sound->isPlayBoxDrag) << "no drag sound at rest";
        }
        return b.player->isAcceptingMoveInput;
    }));
    EXPECT_TRUE(heard);
    b.Step();
    EXPECT_FALSE(sound->isPlayBoxDrag);
    EXPECT_TRUE(sound->isPlayFootStep) << "a swipe starts the footsteps";
}

TEST(Board, FloorCellsLightUpOnceCrossed) {
    Board b("######\n"
            "#@..*#\n"
            "#....#\n"
            "##E###\n");
    // Reads the colour of the floor sprite, child 0 of the cell. A place without a floor cell
    // gives Clear, which cannot pass for the white of a crossed one.
    auto tint = [&](level::Cell c) {
        for (auto* cell : FindObjectsOfType<PlayBlock>())
            if (b.CellOf(cell->transform()) == c)
                return cell->transform()
                    .GetChild(0)
                    .gameObject()
                    .GetComponent<SpriteRenderer>()
                    ->color;
        return Color::Clear();
    };
    EXPECT_NE(tint({2, 1}), Color::White());
    ASSERT_TRUE(b.Move(MD::RIGHT));
    EXPECT_EQ(tint({2, 1}), Color::White());
    EXPECT_EQ(tint({3, 1}), Color::White());
    EXPECT_NE(tint({2, 2}), Color::White());
}

TEST(ScoreManager, CountsTargetsLivesAndTheLoss) {
    Board b("#######\n"
            "#@*.*.#\n"
            "###E###\n");
    EXPECT_EQ(b.score->scoreToEndOfThisLevel, 2);
    EXPECT_FALSE(b.score->checkLoseLevel());
    // The score keeper is driven directly, without a slide: one of two targets leaves the gate
    // shut, the second opens it.
    b.score->IncreaseScore();
    b.score->checkGateAndOpen();
    EXPECT_FALSE(b.gate->isOpening);
    b.score->IncreaseScore();
    b.score->checkGateAndOpen();
    EXPECT_TRUE(b.gate->isOpening);
    // A single hit loses the level, as there is one life to spend.
    b.score->receiveDamage();
    EXPECT_TRUE(b.score->checkLoseLevel());
}

} // namespace
