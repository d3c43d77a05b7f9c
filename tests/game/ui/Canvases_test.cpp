// The screen base, popups, the controller's open operations, the waiting overlay and the
// message dialog, on a bare engine with small screens.
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/IAdRewards.h"
#include "game/ui/PopupDialogCanvas.h"
#include "game/ui/Screens.h"
#include "game/ui/UICanvasPopup.h"
#include "game/ui/UiController.h"
#include "game/ui/WaitingCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace drift;

namespace {

class ScreenTest : public ::testing::Test {
protected:
    Engine engine;

    void SetUp() override {
        Log::SetQuiet(true);
        Log::ClearRecent();
        Templates::Clear();
        engine.SetBuildList({{"Main", [](Scene&) {}}});
        engine.LoadSceneAsync(0);
        engine.Step(1.0f / 60);
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>()->StretchToParent();
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override { Templates::Clear(); }

    template <class T = UICanvas> T* MakeScreen(const std::string& name, bool active = false) {
        GameObject* object = GameObject::Create(name, canvas);
        object->AddComponent<RectTransform>()->StretchToParent();
        object->SetActive(active);
        return object->AddComponent<T>();
    }
    void Seconds(float s) { engine.StepFrames(static_cast<int>(s * 60 + 0.5f)); }

    GameObject* canvas = nullptr;
};

TEST_F(ScreenTest, ShowingAShownScreenOnlyBringsItToTheFront) {
    UICanvas* a = MakeScreen("A");
    UICanvas* b = MakeScreen("B");
    a->Show(true);
    b->Show(true);
    ASSERT_EQ(b->transform().GetSiblingIndex(), 1);
    int opened = 0;
    a->SetActionOpen([&] { ++opened; });

    a->Show(true);
    EXPECT_EQ(opened, 0) << "no queued action runs for a screen that was already shown";
    EXPECT_EQ(a->PendingOpenActions(), 1u);
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1) << "brought to the front";

    b->isAutoSetSortingLayer = false;
    b->Show(true);
    EXPECT_EQ(b->transform().GetSiblingIndex(), 0) << "without auto sorting it stays behind";
}

TEST_F(ScreenTest, EachOpeningAndClosingRunsTheLastQueuedActionOnly) {
    UICanvas* screen = MakeScreen("S");
    std::vector<std::string> ran;
    screen->SetActionOpen([&] { ran.push_back("open1"); });
    screen->SetActionOpen([&] { ran.push_back("open2"); });
    screen->SetActionOpen(nullptr); // ignored
    screen->SetActionClose([&] { ran.push_back("close1"); });
    screen->SetActionClose([&] { ran.push_back("close2"); });

    screen->Show(true);
    EXPECT_TRUE(screen->gameObject().activeSelf());
    screen->Show(false);
    screen->Show(false); // already hidden: nothing
    screen->Show(true);
    screen->OnBackPressed();
    screen->Show(true);
    EXPECT_EQ(ran, (std::vector<std::string>{"open2", "close2", "open1", "close1"}));
    EXPECT_TRUE(screen->IsShow());
}

TEST_F(ScreenTest, ShownStateIsOnlyWhatShowRecorded) {
    UICanvas* screen = MakeScreen("S", /*active=*/true);
    EXPECT_FALSE(screen->IsShow()) << "an active object does not count as shown";
    int opened = 0;
    screen->SetActionOpen([&] { ++opened; });
    screen->Show(true);
    EXPECT_EQ(opened, 1);
}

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
    Ref<GameObject> object(&screen->gameObject());
    screen->Show(true);
    screen->Show(false);
    engine.Step(1.0f / 60);
    EXPECT_EQ(!object, c.destroyed);
    if (object) {
        EXPECT_FALSE(object->activeSelf());
    }
}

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
    Input::QueueKey(Key::Back);
    engine.Step(1.0f / 60);
    EXPECT_FALSE(front->IsShow()) << "Escape closes the popup drawn in front";
    EXPECT_TRUE(back->IsShow());

    back->btnBG->Click();
    EXPECT_FALSE(back->IsShow());
    EXPECT_FALSE(ui->CloseTopPopup()) << "nothing left to close";
}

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

    // Screens of later features are empty references: opening them only says so.
    ui->OpenLuckyWheel();
    ui->OpenShopCharacter();
    ui->OpenUiWin(100);
    ui->OpenPopupChestKey({});
    ui->OpenSetting();
    ui->OpenLevelSelector();
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "The lucky wheel is not part of this build yet"));
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "The level selector is not part of this build yet"));
}

TEST_F(ScreenTest, DesktopAdvertAnswersAVideoAndPaysOutASecondLater) {
    std::vector<int> paid;
    EXPECT_EQ(AdRewards::Get().ShowAdsReward([&](int amount) { paid.push_back(amount); }, "test"),
              RewardAdStatus::ShowVideoReward);
    Time::SetTimeScale(0); // real time: a paused game still gets its reward
    Seconds(0.9f);
    EXPECT_TRUE(paid.empty());
    Seconds(0.2f);
    Time::SetTimeScale(1);
    EXPECT_EQ(paid, std::vector<int>{1});
}

class WaitingCanvasTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Screens::RegisterTemplates();
    }
};

TEST_F(WaitingCanvasTest, SecondShowLeavesOnlyItsOwnTimeOut) {
    WaitingCanvas* waiting = WaitingCanvas::Instance();
    ASSERT_NE(waiting, nullptr) << "built from its template";
    EXPECT_FALSE(waiting->gameObject().activeSelf()) << "created hidden";
    int first = 0, second = 0;
    waiting->Show("", [&] { ++first; });
    Seconds(10);
    waiting->Show("wait", [&] { ++second; });
    EXPECT_EQ(waiting->text->text, "wait");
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
    waiting->Show(
        "", [&] { ++fired; }, 2.0f);
    Seconds(1);
    waiting->Hide();
    EXPECT_FALSE(waiting->HasPendingTimeOut());
    Seconds(3);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(waiting->isShow());
}

TEST_F(WaitingCanvasTest, TimeOutRunsInRealTimeWhileTheGameIsPaused) {
    WaitingCanvas* waiting = WaitingCanvas::Instance();
    Time::SetTimeScale(0);
    waiting->Show("");
    Seconds(15.5f);
    Time::SetTimeScale(1);
    EXPECT_FALSE(waiting->isShow());
}

TEST_F(WaitingCanvasTest, DialogShowsTextReplacesItAndClosesWithItsButton) {
    PopupDialogCanvas* dialog = PopupDialogCanvas::Instance();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isShow());
    dialog->Show("No Video!");
    dialog->Show("No Internet!");
    EXPECT_TRUE(dialog->gameObject().activeSelf());
    EXPECT_EQ(dialog->text->text, "No Internet!");
    Seconds(30);
    EXPECT_TRUE(dialog->isShow()) << "no time-out";

    dialog->btnClose->Click();
    EXPECT_FALSE(dialog->isShow());
    EXPECT_FALSE(dialog->gameObject().activeSelf());

    // Escape closes the dialog before any popup.
    auto* ui = GameObject::Create("UiController")->AddComponent<UiController>();
    dialog->Show("No Video!");
    EXPECT_TRUE(ui->CloseTopPopup());
    EXPECT_FALSE(dialog->isShow());
}

} // namespace
