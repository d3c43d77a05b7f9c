// Taps routed to buttons through canvases, the dimmed background, and the snapping scroll view.
#include "support/ScratchAssets.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"

using namespace drift;

namespace {

// Sends touches through the input queue into a running engine and checks which button, background
// or page answers. The helpers build canvases and widgets in canvas coordinates, and Touch
// converts a point to screen pixels, queues it and steps one frame. Input is state shared between
// tests, so it is reset before and after each one. Pages builds on this fixture to test the scroll
// view with the same touches.
class Widgets : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        // Half the 1080 x 1920 canvas each way, so one screen pixel is two canvas pixels; Screen()
        // relies on this.
        Input::SetScreenSize(540, 960);
    }
    void TearDown() override { Input::Reset(); }

    static GameObject* MakeCanvas(int order = 0) {
        auto* c = GameObject::Create("Canvas");
        c->AddComponent<Canvas>()->sortingOrder = order;
        return c;
    }
    // A widget with an image, centred at a canvas point.
    static GameObject* Widget(GameObject* parent, Vec2 centre, Vec2 size,
                              const std::string& name = "w") {
        auto* o = GameObject::Create(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        // With anchors and pivot at the parent's lower left, the anchored position is the widget's
        // lower-left corner, hence centre minus half the size.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(centre - size / 2);
        o->AddComponent<Image>();
        return o;
    }
    Button* CountingButton(GameObject* o, int& clicks) {
        auto* b = o->AddComponent<Button>();
        b->onClick.AddListener(*b, [&clicks] { ++clicks; });
        return b;
    }
    // Screen pixels (y up) of a canvas point at 540 x 960.
    static Vec2 Screen(Vec2 canvas) { return canvas / 2; }
    void Touch(Vec2 canvas, TouchPhase phase, int finger = 0) {
        Input::QueueTouch(finger, Screen(canvas), phase);
        engine.Step(1.0f / 60.0f);
    }
    // Press and release go in separate frames, because Touch steps the engine after queueing each.
    void Tap(Vec2 canvas) {
        Touch(canvas, TouchPhase::Began);
        Touch(canvas, TouchPhase::Ended);
    }

    Engine engine;
};

TEST_F(Widgets, AClickNeedsTheTapToBeginAndEndOnAnInteractableButton) {
    int clicks = 0;
    Button* button = nullptr;
    test::LoadScene(engine, [&] {
        auto* c = MakeCanvas();
        button = CountingButton(Widget(c, {540, 960}, {300, 150}), clicks);
    });
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);

    Touch({540, 960}, TouchPhase::Began);
    EXPECT_TRUE(button->isPressed());
    Touch({100, 100}, TouchPhase::Ended); // slid off before letting go
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isPressed());

    Tap({100, 100}); // beside it
    EXPECT_EQ(clicks, 1);

    button->interactable = false;
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->Click());
    button->interactable = true;
    button->gameObject().SetActive(false);
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, TheFrontMostWidgetTakesTheTap) {
    int back = 0, front = 0, blocked = 0;
    Canvas* backCanvas = nullptr;
    Image* frontImage = nullptr;
    Button* disabled = nullptr;
    test::LoadScene(engine, [&] {
        auto* a = MakeCanvas(0);
        backCanvas = a->GetComponent<Canvas>();
        CountingButton(Widget(a, {540, 960}, {1080, 1920}), back);
        // Same sorting order as the first canvas, so the one made later lies in front.
        auto* b = MakeCanvas(0);
        auto* f = Widget(b, {540, 960}, {200, 200});
        frontImage = f->GetComponent<Image>();
        CountingButton(f, front);
        disabled = CountingButton(Widget(b, {540, 400}, {200, 200}), blocked);
        disabled->interactable = false;
    });
    Tap({540, 960});
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
    Tap({540, 400}); // a button that cannot be tapped still covers what is behind it
    EXPECT_EQ(blocked, 0);
    EXPECT_EQ(back, 0);
    frontImage->raycastTarget = false; // decoration lets taps through
    Tap({540, 960});
    EXPECT_EQ(back, 1);
    // Blocking again, so the next tap can reach the back button only through the new canvas order.
    frontImage->raycastTarget = true;
    backCanvas->BringToFront();
    Tap({540, 960});
    EXPECT_EQ(back, 2);
    EXPECT_EQ(front, 1);
}

TEST_F(Widgets, DimmedBackgroundCatchesTapsAroundThePopupOnly) {
    int closed = 0, ok = 0;
    test::LoadScene(engine, [&] {
        auto* popup = MakeCanvas(5);
        CountingButton(Widget(popup, {540, 960}, {600, 400}, "panel"), ok);
        Button* bg = CreateDimmedBackground(*popup, 0.7f);
        bg->onClick.AddListener(*bg, [&] { ++closed; });
        // The background is added after the panel but must be the first child, or it would lie
        // over the panel and take its taps.
        EXPECT_EQ(popup->children().front()->name(), "BG");
    });
    Tap({540, 960});
    Tap({50, 50});
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(closed, 1);
}

TEST_F(Widgets, KeyboardSwipesAndThrowingHandlersDoNotDisturbTheUi) {
    int clicks = 0;
    Button* button = nullptr;
    test::LoadScene(engine, [&] {
        button = CountingButton(Widget(MakeCanvas(), {540, 960}, {1080, 1920}), clicks);
        // Added after the counting listener, so the click is counted before this one throws; the
        // exception must end up in the log and not leave the frame.
        button->onClick.AddListener(*button, [] { throw std::runtime_error("boom"); });
    });
    Touch({540, 960}, TouchPhase::Began, kSyntheticFingerBase);
    Touch({540, 960}, TouchPhase::Ended, kSyntheticFingerBase);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(UIEventSystem::Get().IsFingerOnUI(kSyntheticFingerBase));
    Log::ClearRecent();
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "boom"));
}

// Adds a ScrollSnap with pages as wide as the canvas. A test has to call Build first, since `snap`
// is null until then.
class Pages : public Widgets {
protected:
    void Build(int pages = 4) {
        test::LoadScene(engine, [&, pages] {
            auto* viewport = Widget(MakeCanvas(), {540, 960}, {1080, 600}, "viewport");
            snap = viewport->AddComponent<ScrollSnap>();
            auto* content = GameObject::Create("content", viewport);
            auto* crt = content->AddComponent<RectTransform>();
            crt->anchorMin = crt->anchorMax = crt->pivot = {0, 0};
            crt->sizeDelta = {1080, 600};
            snap->content = crt;
            for (int i = 0; i < pages; ++i) {
                // All pages start at the same spot; spreading them 1080 apart is left to the
                // scroll view. Only page 1 gets a button, so pageClicks counts clicks on that page
                // alone.
                auto* page = Widget(content, {540, 300}, {1080, 600}, "page");
                if (i == 1) CountingButton(page, pageClicks);
            }
            snap->onPageChanged.AddListener(*snap, [this](int p) { changes.push_back(p); });
        });
        engine.StepFrames(2);
    }
    // A drag along x from the viewport's centre in canvas pixels, one movement per frame.
    void Drag(float dx, int frames) {
        Vec2 start{540, 960};
        Touch(start, TouchPhase::Began);
        // Positions are measured from the start, so the last move lands exactly on dx and the
        // release adds no movement; dx / frames sets the speed.
        for (int i = 1; i <= frames; ++i)
            Touch(start + Vec2{dx * i / frames, 0}, TouchPhase::Moved);
        Touch(start + Vec2{dx, 0}, TouchPhase::Ended);
        engine.StepFrames(30); // the snap eases in well under half a second
    }
    float ContentX() const { return snap->content->anchoredPosition().x; }

    ScrollSnap* snap = nullptr;
    int pageClicks = 0;
    std::vector<int> changes;
};

TEST_F(Pages, ReleaseSnapsToTheNearestPageOrFlingsOneOn) {
    struct Case {
        const char* what;
        int startPage;
        float dx; // canvas pixels
        int frames;
        int expected;
    };
    // A page is 1080 wide, so 540 is the half-way mark: -650 goes on to page 1 and -500 falls
    // back. The short fling covers only 160, but at about 53 a frame against 16 for the first
    // drag, and its speed turns the page. Beyond either end there is no page to go to, so the
    // start page stays.
    const Case cases[] = {
        {"slow drag past half a page", 0, -650, 40, 1},
        {"slow drag short of half a page", 0, -500, 40, 0},
        {"quick short fling", 0, -160, 3, 1},
        {"quick fling back", 2, 160, 3, 1},
        {"slow drag over two and a half pages", 0, -2700, 60, 3},
        {"past the first page", 0, 600, 40, 0},
        {"past the last page, even flung", 3, -300, 2, 3},
    };
    Build();
    for (const auto& c : cases) {
        snap->GoToPage(c.startPage, false);
        // The jump to the start page can report a change itself, which must not count for the
        // drag.
        changes.clear();
        Drag(c.dx, c.frames);
        EXPECT_EQ(snap->currentPage(), c.expected) << c.what;
        EXPECT_FALSE(snap->isSnapping()) << c.what;
        EXPECT_NEAR(ContentX(), -1080.0f * c.expected, 0.5f) << c.what;
        // Only the final page is reported, not those passed on the way: 0 to 3 gives {3}, and a
        // drag that falls back gives nothing.
        auto expectedChanges =
            c.expected != c.startPage ? std::vector<int>{c.expected} : std::vector<int>{};
        EXPECT_EQ(changes, expectedChanges) << c.what;
    }
}

TEST_F(Pages, PagesAreLaidOutAndGoToPageClamps) {
    Build(3);
    auto& pages = snap->content->gameObject().children();
    EXPECT_FLOAT_EQ(pages[2]->transform().localPosition().x, 2160);
    // With three pages, 9 becomes 2 and -4 becomes 0; listeners get the clamped numbers.
    snap->GoToPage(9);
    engine.StepFrames(30);
    EXPECT_EQ(snap->currentPage(), 2);
    EXPECT_NEAR(ContentX(), -2160, 0.5f);
    snap->GoToPage(-4, false);
    EXPECT_EQ(snap->currentPage(), 0);
    EXPECT_EQ(changes, (std::vector<int>{2, 0}));
}

TEST_F(Pages, WheelAndArrowKeysTurnOnePageAFrameOnlyWhenAsked) {
    Build();
    auto frameWith = [&](Vec2 wheel, std::vector<Key> keys) {
        Input::QueueScroll(wheel);
        for (Key k : keys)
            Input::QueueKey(k);
        engine.Step(1.0f / 60.0f);
    };
    frameWith({0, -3}, {}); // three notches down in one frame
    EXPECT_EQ(snap->currentPage(), 0) << "off by default";
    snap->wheelAndKeys = true;
    struct Step {
        Vec2 wheel;
        std::vector<Key> keys;
        int expected;
    };
    // Three notches in one frame still turn one page. Wheel down, positive wheel x and the right
    // key go on; wheel up and the left key go back. At page 3 another notch down does nothing, and
    // in the last step wheel up and the right key cancel out.
    const Step steps[] = {
        {{0, -3}, {}, 1},         {{1, 0}, {}, 2}, {{0, 0}, {Key::Right}, 3}, {{0, -1}, {}, 3},
        {{0, 0}, {Key::Left}, 2}, {{0, 2}, {}, 1}, {{0, 1}, {Key::Right}, 1},
    };
    for (const auto& s : steps) {
        frameWith(s.wheel, s.keys);
        EXPECT_EQ(snap->currentPage(), s.expected);
    }
    engine.StepFrames(30);
    EXPECT_NEAR(ContentX(), -1080.0f, 0.5f);
    // The two steps that stay on their page report nothing, so seven steps give five changes.
    EXPECT_EQ(changes, (std::vector<int>{1, 2, 3, 2, 1}));
}

TEST_F(Pages, ATapOnAPageStillClicksButADragDoesNot) {
    Build();
    snap->GoToPage(1, false);
    Tap({540, 960});
    EXPECT_EQ(pageClicks, 1);
    // 200 is short of half a page and slow at 20 a frame, so the view returns to page 1. The
    // finger still lifts over the button, so it is the drag that keeps the click from counting.
    Drag(-200, 10); // becomes a drag: the button's press is dropped
    EXPECT_EQ(pageClicks, 1);
    EXPECT_EQ(snap->currentPage(), 1);
}

} // namespace
