// Letterboxing, the reference canvas, the camera's fit of a level and anchored widget placement.
#include "Scene.h"

#include "engine/gfx/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace drift;

namespace {

struct LetterboxCase {
    int w, h;
    Rect expected;
};

TEST(Layout, LetterboxKeepsNineBySixteenCentredOnWholePixels) {
    const LetterboxCase cases[] = {
        {540, 960, {0, 0, 540, 960}}, // exact portrait
        {1080, 1920, {0, 0, 1080, 1920}},
        {1920, 1080, {656, 0, 608, 1080}}, // landscape monitor: bars left and right
        {540, 1200, {0, 120, 540, 960}},   // tall phone: bars above and below
        {541, 960, {0, 0, 540, 960}},      // one spare column goes to the right bar
        {1, 1, {0, 0, 1, 1}},              // degenerate windows still give a drawable area
        {0, 0, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        Rect r = Letterbox(c.w, c.h);
        EXPECT_EQ(r, c.expected) << c.w << "x" << c.h << " gave " << r.x << "," << r.y << " "
                                 << r.width << "x" << r.height;
    }
}

TEST(Layout, CanvasAndScreenMapBothWaysInsideTheBars) {
    auto m = ViewMapping::For(1920, 1080);
    EXPECT_FLOAT_EQ(m.scale, 1080.0f / 1920.0f); // the 608-pixel box is a hair wider than 9:16
    Vec2 corner = m.CanvasToScreen({0, 0});
    EXPECT_FLOAT_EQ(corner.x, 656);
    EXPECT_FLOAT_EQ(corner.y, 0);
    Vec2 top = m.CanvasToScreen({1080, 1920});
    EXPECT_FLOAT_EQ(top.x, 656 + 607.5f);
    EXPECT_FLOAT_EQ(top.y, 1080);
    Vec2 back = m.ScreenToCanvas(m.CanvasToScreen({123, 456}));
    EXPECT_NEAR(back.x, 123, 1e-3);
    EXPECT_NEAR(back.y, 456, 1e-3);
}

struct FitCase {
    Rect world;
    Rect playArea;
    float ortho;
    Vec2 camera;
};

TEST(Layout, CameraFitsAnyGridIntoThePlayArea) {
    // The view is 9:16; a grid wider than that fills the width, a taller one the height.
    const FitCase cases[] = {
        {{0, 0, 9, 16}, {0, 0, 1, 1}, 8, {4.5f, 8}},
        {{0, 0, 10, 16}, {0, 0, 1, 1}, 10 * 16 / 9.0f / 2, {5, 8}},
        {{0, 0, 5, 20}, {0, 0, 1, 1}, 10, {2.5f, 10}},
        {{-3, -2, 6, 4}, {0, 0, 1, 1}, 6 * 16 / 9.0f / 2, {0, 0}},
        // A play area of the lower 75 %: the grid centre sits at 37.5 % of the view's height.
        {{0, 0, 9, 12}, {0, 0, 1, 0.75f}, 8, {4.5f, 6 + 0.125f * 16}},
    };
    Engine engine;
    Camera* cam = nullptr;
    test::LoadScene(engine, [&] { cam = GameObject::Create("cam")->AddComponent<Camera>(); });
    for (const auto& c : cases) {
        cam->FitRect(c.world, c.playArea);
        EXPECT_NEAR(cam->orthographicSize, c.ortho, 1e-4);
        EXPECT_NEAR(cam->transform().position().x, c.camera.x, 1e-4);
        EXPECT_NEAR(cam->transform().position().y, c.camera.y, 1e-4);
        // Every corner of the grid is inside the play area and at least one edge touches it.
        Vec2 lo = cam->WorldToViewportPoint({c.world.x, c.world.y, 0});
        Vec2 hi = cam->WorldToViewportPoint({c.world.xMax(), c.world.yMax(), 0});
        EXPECT_GE(lo.x, c.playArea.x - 1e-4f);
        EXPECT_GE(lo.y, c.playArea.y - 1e-4f);
        EXPECT_LE(hi.x, c.playArea.xMax() + 1e-4f);
        EXPECT_LE(hi.y, c.playArea.yMax() + 1e-4f);
        bool touches = std::abs(hi.x - lo.x - c.playArea.width) < 1e-4f ||
                       std::abs(hi.y - lo.y - c.playArea.height) < 1e-4f;
        EXPECT_TRUE(touches);
    }
}

TEST(Layout, ScreenAndWorldPointsRoundTripThroughTheLetterbox) {
    Engine engine;
    Camera* cam = nullptr;
    test::LoadScene(engine, [&] { cam = GameObject::Create("cam")->AddComponent<Camera>(); });
    Input::SetScreenSize(1920, 1080);
    cam->FitRect({0, 0, 10, 16});
    Vec2 s = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(s.x, 656, 1e-3);
    Vec3 w = cam->ScreenToWorldPoint({1000, 500});
    Vec2 again = cam->WorldToScreenPoint(w);
    EXPECT_NEAR(again.x, 1000, 1e-3);
    EXPECT_NEAR(again.y, 500, 1e-3);
    Input::SetScreenSize(540, 960);
}

struct AnchorCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
    Rect expected; // in canvas space, y up
};

TEST(Layout, AnchorsPlaceWidgetsOnTheReferenceCanvas) {
    const AnchorCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {200, 100},
         {0, 0},
         {440, 910, 200, 100}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 160}, {0, 0}, {0, 1760, 1080, 160}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-40, -40},
         {0, 0},
         {20, 20, 1040, 1880}},
        {"bottom-right corner, offset",
         {1, 0},
         {1, 0},
         {1, 0},
         {100, 100},
         {-10, 20},
         {970, 20, 100, 100}},
    };
    Engine engine;
    RectTransform* rt = nullptr;
    test::LoadScene(engine, [&] {
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        auto* w = GameObject::Create("w", canvas);
        rt = w->AddComponent<RectTransform>();
    });
    for (const auto& c : cases) {
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->sizeDelta = c.sizeDelta;
        rt->SetAnchoredPosition(c.position);
        Rect r = rt->CanvasBounds();
        EXPECT_NEAR(r.x, c.expected.x, 1e-3) << c.what;
        EXPECT_NEAR(r.y, c.expected.y, 1e-3) << c.what;
        EXPECT_NEAR(r.width, c.expected.width, 1e-3) << c.what;
        EXPECT_NEAR(r.height, c.expected.height, 1e-3) << c.what;
    }
}

TEST(Layout, ChildrenFollowTheirParentsScaleAndRotation) {
    Engine engine;
    RectTransform *panel = nullptr, *child = nullptr;
    test::LoadScene(engine, [&] {
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        auto* p = GameObject::Create("panel", canvas);
        panel = p->AddComponent<RectTransform>();
        panel->sizeDelta = {400, 200};
        auto* c = GameObject::Create("child", p);
        child = c->AddComponent<RectTransform>();
        child->anchorMin = child->anchorMax = {1, 0.5f};
        child->sizeDelta = {20, 20};
    });
    // Unturned: the child's centre is the panel's right edge middle.
    Vec2 centre = child->LocalToCanvas().Apply({10, 10});
    EXPECT_NEAR(centre.x, 540 + 200, 1e-3);
    EXPECT_NEAR(centre.y, 960, 1e-3);
    // A quarter turn counter-clockwise and double scale: the right edge now points up.
    panel->transform().SetLocalEulerAngles({0, 0, 90});
    panel->transform().SetLocalScale({2, 2, 1});
    centre = child->LocalToCanvas().Apply({10, 10});
    EXPECT_NEAR(centre.x, 540, 1e-3);
    EXPECT_NEAR(centre.y, 960 + 400, 1e-3);
    EXPECT_TRUE(child->ContainsCanvasPoint({540, 1375}));
    EXPECT_FALSE(child->ContainsCanvasPoint({740, 960}));
}

} // namespace
