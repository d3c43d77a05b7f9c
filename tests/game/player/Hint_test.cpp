// The character's side of the hint: one step consumed per stop, arrows, and a wrong move ending it.
#include "game/board/BoardFixture.h"

#include "game/board/LevelObjects.h"
#include "game/player/MoveHint.h"

#include <deque>

using namespace drift;
using drift::test::Board;
using MD = MovingDirection;

namespace {

// A queue of hint moves, as the level's hint function keeps it.
class QueueHint : public Behaviour, public MoveHint {
public:
    std::deque<MD> moves;
    int dequeued = 0;
    MD ReturnCurrentHead() override { return moves.empty() ? MD::STAY : moves.front(); }
    void DequeueHint() override {
        if (!moves.empty()) moves.pop_front();
        ++dequeued;
    }
};

const char* kCorridor = "######\n"
                        "#@...#\n"
                        "#.##.#\n"
                        "#.##E#\n"
                        "#*####\n"
                        "######\n";

struct HintBoard : Board {
    QueueHint* hint = nullptr;
    explicit HintBoard(std::initializer_list<MD> moves) : Board(kCorridor) {
        GameObject* object = GameObject::Create("HintFunction", &LevelRootOf(player->gameObject()));
        hint = object->AddComponent<QueueHint>();
        hint->moves = moves;
        player->SetActiveHintArrows();
    }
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
    EXPECT_EQ(b.hint->dequeued, 1);
    EXPECT_EQ(b.arrow(), MD::DOWN);
    // The same contact reported again before input is back consumes nothing more.
    b.Step();
    ASSERT_FALSE(b.player->isAcceptingMoveInput);
    b.player->changeToAcceptMoveInput();
    EXPECT_EQ(b.hint->dequeued, 1);
    EXPECT_EQ(b.arrow(), MD::DOWN);
    ASSERT_TRUE(b.StepUntil([&] { return b.player->isAcceptingMoveInput; }));
}

TEST(PlayerHint, AShortSlideStillConsumesItsStep) {
    {
        HintBoard b({MD::DOWN, MD::RIGHT});
        ASSERT_TRUE(b.Move(MD::DOWN));
        ASSERT_TRUE(b.Move(MD::UP));
        // Down went three cells; up came back: the second did not match and ended the hint.
        EXPECT_EQ(b.hint->dequeued, 1);
        EXPECT_FALSE(b.hint->gameObject().activeSelf());
        EXPECT_FALSE(b.player->hintArrows->activeSelf());
    }
    HintBoard one({MD::RIGHT, MD::LEFT, MD::RIGHT});
    ASSERT_TRUE(one.Move(MD::RIGHT));
    ASSERT_TRUE(one.Move(MD::LEFT));
    // One cell right: a 0.04 s slide, well inside the 0.1 s window of repeated reports.
    one.player->transform().SetPosition(one.CellCentre({3, 1}));
    ASSERT_TRUE(one.Move(MD::RIGHT));
    EXPECT_EQ(one.hint->dequeued, 3);
    EXPECT_TRUE(one.hint->gameObject().activeSelf());
}

TEST(PlayerHint, AMoveAgainstTheHintEndsItForTheLevel) {
    HintBoard b({MD::RIGHT, MD::LEFT});
    ASSERT_TRUE(b.Move(MD::DOWN));
    EXPECT_EQ(b.hint->dequeued, 0);
    EXPECT_FALSE(b.hint->gameObject().activeSelf());
    EXPECT_FALSE(b.player->hintArrows->activeSelf());
    ASSERT_TRUE(b.Move(MD::UP));
    EXPECT_EQ(b.hint->dequeued, 0) << "the hint stays off";
}

} // namespace
