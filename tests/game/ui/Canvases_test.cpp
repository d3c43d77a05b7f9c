// The screen base, popups and the controller's open operations, on a bare engine with small
// screens.
#include "game/ui/ScreenFixture.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "game/ui/UICanvasPopup.h"
#include "game/ui/UiController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace drift;
using drift::test::ScreenTest;

namespace {

// These tests drive screens directly through Show and read back what changed: sibling order, the
// count of pending actions, active state and log lines. A screen keeps separate stacks of opening
// and closing actions, and a real change of shown state takes the newest live one. Frames are
// stepped by hand where a destroyed object or a queued key has to take effect. The later tests put
// a UiController beside the screens and check how it picks the front popup, hands over rewards and
// copes with screens that were not assigned.
TEST_F(ScreenTest, ShowingAShownScreenOnlyBringsItToTheFront) {
    UICanvas* a = MakeScreen("A");
    UICanvas* b = MakeScreen("B");
    a->Show(true);
    b->Show(true);
    ASSERT_EQ(b->transform().GetSiblingIndex(), 1);
    int opened = 0;
    a->SetActionOpen({*a, [&] { ++opened; }});

    // The action was queued while A was already shown, so this call must leave it waiting. Only
    // the order changes: A goes from index 0 to 1 and B drops to 0.
    a->Show(true);
    EXPECT_EQ(opened, 0) << "no queued action runs for a screen that was already shown";
    EXPECT_EQ(a->PendingOpenActions(), 1u);
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1) << "brought to the front";

    // B now sits at 0. With the flag off, showing it again must not move it back to 1.
    b->isAutoSetSortingLayer = false;
    b->Show(true);
    EXPECT_EQ(b->transform().GetSiblingIndex(), 0) << "without auto sorting it stays behind";
}

TEST_F(ScreenTest, EachOpeningAndClosingRunsTheLastQueuedActionOnly) {
    UICanvas* screen = MakeScreen("S");
    std::vector<std::string> ran;
    // Actions come off last in, first out, one per change of state: the first opening takes open2
    // and leaves open1 for the second. Closing has its own stack.
    screen->SetActionOpen({*screen, [&] { ran.push_back("open1"); }});
    screen->SetActionOpen({*screen, [&] { ran.push_back("open2"); }});
    screen->SetActionOpen(nullptr); // ignored
    screen->SetActionClose({*screen, [&] { ran.push_back("close1"); }});
    screen->SetActionClose({*screen, [&] { ran.push_back("close2"); }});

    screen->Show(true);
    EXPECT_TRUE(screen->gameObject().activeSelf());
    screen->Show(false);
    // If this repeated hide took an action, close1 would run here and land before open1 in the
    // expected list.
    screen->Show(false); // already hidden: nothing
    screen->Show(true);
    // The back button counts as a closing, so it takes close1, the last one left.
    screen->OnBackPressed();
    // Both stacks are empty by now; opening still works and adds nothing to the list.
    screen->Show(true);
    EXPECT_EQ(ran, (std::vector<std::string>{"open2", "close2", "open1", "close1"}));
    EXPECT_TRUE(screen->IsShow());

    // An action whose owner is gone is dropped; the one queued before it runs instead.
    GameObject* caller = GameObject::Create("caller");
    // Hidden first, so that the next Show(true) is a real opening and takes an action.
    screen->Show(false);
    screen->SetActionOpen({*screen, [&] { ran.push_back("open3"); }});
    screen->SetActionOpen({*caller, [&] { ran.push_back("gone"); }});
    Object::Destroy(caller);
    engine.Step(1.0f / 60);
    // Two actions were queued, but the one owned by the destroyed caller is no longer counted.
    EXPECT_EQ(screen->PendingOpenActions(), 1u);
    screen->Show(true);
    EXPECT_EQ(ran.back(), "open3");
}

TEST_F(ScreenTest, ShownStateIsOnlyWhatShowRecorded) {
    UICanvas* screen = MakeScreen("S", /*active=*/true);
    EXPECT_FALSE(screen->IsShow()) << "an active object does not count as shown";
    int opened = 0;
    screen->SetActionOpen({*screen, [&] { ++opened; }});
    screen->Show(true);
    // The object was active before Show, yet the call still counts as an opening and runs the
    // action.
    EXPECT_EQ(opened, 1);
}

// The first two members are copied to the screen's flags; the last is the expected outcome.
struct ClosingCase {
    bool disable, destroy;
    bool destroyed;
};

class ScreenClosingTest : public ScreenTest, public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(ScreenClosingTest, ClosingFlagsDecideBetweenHidingAndDestroying) {
    const ClosingCase c = GetParam();
    UICanvas* screen = MakeScreen("S");
    screen->isDisableWhenClosed = c.disable;
    screen->isDestroyWhenClosed = c.destroy;
    // The reference turns false once the object is destroyed, so it can be tested after the frame,
    // when the raw screen pointer may dangle.
    Ref<GameObject> object(&screen->gameObject());
    screen->Show(true);
    screen->Show(false);
    engine.Step(1.0f / 60);
    EXPECT_EQ(!object, c.destroyed);
    if (object) {
        EXPECT_FALSE(object->activeSelf());
    }
}

// All four flag combinations. Disabling wins over destroying: only the case with disable off and
// destroy on loses the object. With both off the screen is still hidden.
INSTANTIATE_TEST_SUITE_P(Flags, ScreenClosingTest,
                         ::testing::Values(ClosingCase{true, false, false},
                                           ClosingCase{true, true, false},
                                           ClosingCase{false, true, true},
                                           ClosingCase{false, false, false}));

TEST_F(ScreenTest, PopupClosesOnItsBackgroundAndEscapeClosesTheFrontOne) {
    auto* back = MakeScreen<UICanvasPopup>("Back");
    back->btnBG = CreateDimmedBackground(back->gameObject());
    auto* front = MakeScreen<UICanvasPopup>("Front");
    front->btnBG = CreateDimmedBackground(front->gameObject());
    auto* ui = GameObject::Create("UiController")->AddComponent<UiController>();

    back->Show(true);
    front->Show(true);
    // The key is only queued here; the popup closes during the next step.
    Input::QueueKey(Key::Back);
    engine.Step(1.0f / 60);
    EXPECT_FALSE(front->IsShow()) << "Escape closes the popup drawn in front";
    EXPECT_TRUE(back->IsShow());

    back->btnBG->Click();
    EXPECT_FALSE(back->IsShow());
    EXPECT_FALSE(ui->CloseTopPopup()) << "nothing left to close";
}

// Records a copy of each reward it is given, so the length of inits tells how many calls got
// through to the popup.
class RewardPopupProbe : public UICanvasPopup, public IPopupRewardScreen {
public:
    std::vector<RewardEndGame> inits;
    void Init(const RewardEndGame& reward, TypeDialogReward) override { inits.push_back(reward); }
};

TEST_F(ScreenTest, RewardPopupKeepsTheFirstRewardWhileShown) {
    auto* ui = GameObject::Create("UiController")->AddComponent<UiController>();
    auto* popup = MakeScreen<RewardPopupProbe>("PopupRewardEndGame");
    ui->PopupRewardEndGame = popup;

    ui->OpenPopupReward({TypeEquipment::HAT, 3, 1, 0}, TypeDialogReward::END_GAME);
    // The popup is still up with reward 3, so this second reward must not reach Init. Once the
    // popup is hidden, the same call gets through and the count goes from 1 to 2.
    ui->OpenPopupReward({TypeEquipment::SKIN, 1, 1, 0}, TypeDialogReward::LUCKY_WHEEL);
    ASSERT_EQ(popup->inits.size(), 1u);
    EXPECT_EQ(popup->inits[0].Id, 3);

    popup->Show(false);
    ui->OpenPopupReward({TypeEquipment::SKIN, 1, 1, 0}, TypeDialogReward::LUCKY_WHEEL);
    ASSERT_EQ(popup->inits.size(), 2u);
    EXPECT_EQ(popup->inits[1].Type, TypeEquipment::SKIN);
}

TEST_F(ScreenTest, LoadingCoverAndScreensNotBuiltYet) {
    auto* ui = GameObject::Create("UiController")->AddComponent<UiController>();
    GameObject* cover = GameObject::Create("Loading", canvas);
    ui->Loading = cover;
    ui->OpenLoading(false);
    EXPECT_FALSE(cover->activeSelf());
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "SDSDDS"));
    ui->OpenLoading(true);
    EXPECT_TRUE(cover->activeSelf());

    // A scene without some screens (a test's, or a miswired one): opening them only warns.
    ui->OpenLuckyWheel();
    // No screen field was assigned on this controller. Two of the six warnings are checked by
    // text; for the other four calls the test is that they return without a crash.
    ui->OpenShopCharacter();
    ui->OpenUiWin(100);
    ui->OpenPopupChestKey({});
    ui->OpenSetting();
    ui->OpenLevelSelector();
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "The lucky wheel is not in this scene: nothing opens"));
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "The level selector is not in this scene: nothing opens"));
}

} // namespace
