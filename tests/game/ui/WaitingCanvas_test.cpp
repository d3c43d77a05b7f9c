// The waiting overlay: built from its template, hidden after its time-out in real time, and a
// second Show or a Hide cancels the pending time-out.
#include "game/ui/ScreenFixture.h"

#include "engine/core/Engine.h"
#include "game/ui/WaitingCanvas.h"

using namespace drift;

namespace {

using WaitingCanvasTest = test::PopupTemplateTest;

TEST_F(WaitingCanvasTest, SecondShowLeavesOnlyItsOwnTimeOut) {
    WaitingCanvas* waiting = WaitingCanvas::Instance();
    ASSERT_NE(waiting, nullptr) << "built from its template";
    EXPECT_FALSE(waiting->gameObject().activeSelf()) << "created hidden";
    int first = 0, second = 0;
    waiting->Show("", {*waiting, [&] { ++first; }});
    Seconds(10);
    waiting->Show("wait", {*waiting, [&] { ++second; }});
    EXPECT_EQ(waiting->text->text, "wait");
    // With the default time-out of about 15 s, the first one would end 5 s after the second Show.
    // At 14.5 s after it, 24.5 s after the first, the overlay still stands; at 15.5 s it is gone.
    Seconds(14.5f);
    EXPECT_TRUE(waiting->isShow()) << "the first time-out was cancelled";
    Seconds(1);
    EXPECT_FALSE(waiting->isShow());
    EXPECT_FALSE(waiting->gameObject().activeSelf());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(WaitingCanvasTest, HideBeforeTheTimeOutCancelsItsAction) {
    WaitingCanvas* waiting = WaitingCanvas::Instance();
    int fired = 0;
    // Hide comes after 1 s of these 2, and the wait then runs on to 4 s, well past the moment the
    // action would have fired.
    waiting->Show("", {*waiting, [&] { ++fired; }}, 2.0f);
    Seconds(1);
    waiting->Hide();
    EXPECT_FALSE(waiting->HasPendingTimeOut());
    Seconds(3);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(waiting->isShow());
}

TEST_F(WaitingCanvasTest, TimeOutRunsInRealTimeWhileTheGameIsPaused) {
    WaitingCanvas* waiting = WaitingCanvas::Instance();
    // A wait counted in game time would stand still at scale 0. The scale is not part of the
    // overlay, so the test sets it back itself.
    Time::SetTimeScale(0);
    waiting->Show("");
    Seconds(15.5f);
    Time::SetTimeScale(1);
    EXPECT_FALSE(waiting->isShow());
}

} // namespace
