// The character's side of the hint: one step consumed per stop, arrows, and a wrong move ending
// it; and the hint's own queue.
#include "game/board/BoardFixture.h"

#include "game/enemies/HintFunction.h"

using namespace drift;
using drift::test::Board;
using MD = MovingDirection;

namespace {

const char* kCorridor = "######\n"
                        "#@...#\n"
                        "#.##.#\n"
                        "#.##E#\n"
                        "#*####\n"
                        "######\n";

// The level's own hint, switched on with these moves (a bare level scene has no game manager
// and so no hint table).
struct HintBoard : Board {
    HintFunction* hint = nullptr;
    std::size_t total = 0;
    explicit HintBoard(std::initializer_list<MD> moves) : Board(kCorridor) {
        hint = level->hintFunction.get();
        hint->directionList = moves;
        total = moves.size();
        hint->gameObject().SetActive(true);
        player->SetActiveHintArrows();
    }
    std::size_t dequeued() const { return total - hint->directionQueue.size(); }
    // The arrow shown, as a direction (STAY when none).
    MD arrow() const {
        GameObject* arrows = player->hintArrows.get();
        if (!arrows->activeSelf()) return MD::STAY;
        for (size_t i = 0; i < arrows->children().size(); ++i)
            if (arrows->children()[i]->activeSelf()) return static_cast<MD>(i + 1);
        return MD::STAY;
    }
};

TEST(PlayerHint, EachStopConsumesOneStepEvenWhenReportedTwice) {
    HintBoard b({MD::RIGHT, MD::DOWN, MD::UP});
    EXPECT_EQ(b.arrow(), MD::RIGHT);
    b.Swipe(MD::RIGHT);
    EXPECT_EQ(b.arrow(), MD::STAY) << "arrows hidden while sliding";
    ASSERT_TRUE(b.StepUntil([&] { return b.speed() == 0; }));
    EXPECT_EQ(b.dequeued(), 1);
    EXPECT_EQ(b.arrow(), MD::DOWN);
    // The same contact reported again before input is back consumes nothing more.
    b.Step();
    ASSERT_FALSE(b.player->isAcceptingMoveInput);
    b.player->changeToAcceptMoveInput();
    EXPECT_EQ(b.dequeued(), 1);
    EXPECT_EQ(b.arrow(), MD::DOWN);
    ASSERT_TRUE(b.StepUntil([&] { return b.player->isAcceptingMoveInput; }));
}

TEST(PlayerHint, AShortSlideStillConsumesItsStep) {
    {
        HintBoard b({MD::DOWN, MD::RIGHT});
        ASSERT_TRUE(b.Move(MD::DOWN));
        ASSERT_TRUE(b.Move(MD::UP));
        // Down went three cells; up came back: the second did not match and ended the hint.
        EXPECT_EQ(b.dequeued(), 1);
        EXPECT_FALSE(b.hint->gameObject().activeSelf());
        EXPECT_FALSE(b.player->hintArrows->activeSelf());
    }
    HintBoard one({MD::RIGHT, MD::LEFT, MD::RIGHT});
    ASSERT_TRUE(one.Move(MD::RIGHT));
    ASSERT_TRUE(one.Move(MD::LEFT));
    // One cell right: a 0.04 s slide, well inside the 0.1 s window of repeated reports.
    one.player->transform().SetPosition(one.CellCentre({3, 1}));
    ASSERT_TRUE(one.Move(MD::RIGHT));
    EXPECT_EQ(one.dequeued(), 3);
    EXPECT_FALSE(one.hint->gameObject().activeSelf()) << "the last move ends the hint";
    EXPECT_FALSE(one.player->hintArrows->activeSelf());
}

TEST(PlayerHint, AMoveAgainstTheHintEndsItForTheLevel) {
    HintBoard b({MD::RIGHT, MD::LEFT});
    ASSERT_TRUE(b.Move(MD::DOWN));
    EXPECT_EQ(b.dequeued(), 0);
    EXPECT_FALSE(b.hint->gameObject().activeSelf());
    EXPECT_FALSE(b.player->hintArrows->activeSelf());
    ASSERT_TRUE(b.Move(MD::UP));
    EXPECT_EQ(b.dequeued(), 0) << "the hint stays off";
}

TEST(HintFunction, RequestsCloseTogetherRemoveOneMove) {
    const struct {
        int gapFrames;
        std::size_t removed;
    } cases[] = {{2, 1}, {12, 2}}; // 0.033 s and 0.2 s apart
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gapFrames);
        HintBoard b({MD::RIGHT, MD::DOWN, MD::UP});
        b.StepSeconds(1);
        b.hint->DequeueHint();
        b.Step(c.gapFrames);
        b.hint->DequeueHint();
        EXPECT_EQ(b.dequeued(), c.removed);
        EXPECT_EQ(b.hint->ReturnLastElement(), MD::UP);
    }
}

} // namespace
