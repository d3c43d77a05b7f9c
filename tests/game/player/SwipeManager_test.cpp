// Swipe detection: which drags are swipes, which finger counts, and swipes while sliding.
#include "game/board/BoardFixture.h"
#include "game/player/PlayerFixture.h"

#include "engine/core/Input.h"

using namespace drift;
using drift::test::AtCell;
using drift::test::Board;
using drift::test::DirectionOf;
using drift::test::kRoom;

namespace {

struct DragCase {
    Vec2 drag;
    MovingDirection expected;
};

TEST(SwipeManager, RecognisesAStrictRangeWithHorizontalFirst) {
    const DragCase cases[] = {
        {{100, 0}, MovingDirection::STAY},     {{100.1f, 0}, MovingDirection::RIGHT},
        {{-100, 0}, MovingDirection::STAY},    {{-100.1f, 0}, MovingDirection::LEFT},
        {{0, 100}, MovingDirection::STAY},     {{0, 100.1f}, MovingDirection::UP},
        {{0, -100.1f}, MovingDirection::DOWN}, {{150, 150}, MovingDirection::RIGHT},
        {{-150, -150}, MovingDirection::LEFT}, {{99, -101}, MovingDirection::DOWN},
    };
    for (const DragCase& c : cases) {
        Board b(kRoom);
        b.Drag({c.drag}, /*lift=*/false);
        EXPECT_EQ(DirectionOf(b.player->rgbd->velocity()), c.expected)
            << "drag (" << c.drag.x << ", " << c.drag.y << ")";
        if (c.expected != MovingDirection::STAY) {
            EXPECT_FLOAT_EQ(b.player->rgbd->speed(), b.player->thrust)
                << "velocity is set, not added";
            EXPECT_FALSE(b.player->isAcceptingMoveInput);
        }
    }
}

TEST(SwipeManager, OnlyTheFirstFingerCounts) {
    Board b(kRoom);
    Input::QueueTouch(0, {270, 480}, TouchPhase::Began);
    Input::QueueTouch(1, {100, 480}, TouchPhase::Began);
    b.Step();
    Input::QueueTouch(0, {270, 480}, TouchPhase::Stationary);
    Input::QueueTouch(1, {400, 480}, TouchPhase::Moved);
    b.Step();
    EXPECT_EQ(b.player->rgbd->speed(), 0);
}

TEST(SwipeManager, AnLShapedDragGivesTwoSwipesButTheSecondIsDroppedWhileSliding) {
    {
        Board b(kRoom);
        // Right, then straight on upward in the very next frame: the character is still sliding.
        b.Drag({{120, 0}, {120, 130}});
        b.StepUntil([&] { return b.player->isAcceptingMoveInput; });
        EXPECT_TRUE(AtCell(b, {5, 3})) << "the upward part was dropped, not queued";
    }

    // The same L drawn slowly: the start point moved on after the first swipe, so the turn
    // counts from the corner, once the character has stopped.
    Board slow(kRoom);
    const Vec2 start{270, 480};
    Input::QueueTouch(0, start, TouchPhase::Began);
    slow.Step();
    Input::QueueTouch(0, start + Vec2{120, 0}, TouchPhase::Moved);
    slow.Step();
    ASSERT_TRUE(slow.StepUntil([&] { return slow.player->isAcceptingMoveInput; }));
    EXPECT_TRUE(AtCell(slow, {5, 3}));
    Input::QueueTouch(0, start + Vec2{120, 90}, TouchPhase::Moved);
    slow.Step();
    EXPECT_EQ(slow.player->rgbd->speed(), 0) << "90 pixels from the corner is no swipe yet";
    Input::QueueTouch(0, start + Vec2{120, 101}, TouchPhase::Moved);
    slow.Step();
    EXPECT_EQ(DirectionOf(slow.player->rgbd->velocity()), MovingDirection::UP);
}

} // namespace
