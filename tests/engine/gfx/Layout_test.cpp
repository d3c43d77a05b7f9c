// Letterboxing, the reference canvas and the camera's fit of a level.
#include "support/Scenes.h"

#include "engine/core/Input.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Layout.h"

#include <gtest/gtest.h>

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

} // namespace
