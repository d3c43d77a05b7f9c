// Anchored widget placement on the reference canvas, and children that follow their parent.
#include "support/Scenes.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

using namespace drift;

namespace {

// Checks where a RectTransform lands on a 1080 x 1920 canvas. The first test runs a table of these
// cases through one widget and compares its canvas bounds; the second turns and scales a panel and
// follows a child anchored to its right edge. Both read the result straight after setting the
// fields, with no frame stepped in between.
struct AnchorCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
    Rect expected; // in canvas space, y up
};

TEST(RectTransform, AnchorsPlaceWidgetsOnTheReferenceCanvas) {
    // The size is the anchors' span plus sizeDelta, and the pivot is the point of the widget that
    // goes to the anchor plus position. The top bar is 1080 + 0 wide and 0 + 160 high with its top
    // at 1920, so y is 1760. In the corner case the pivot lands at (1080 - 10, 0 + 20), and a
    // pivot x of 1 puts the left edge at 1070 - 100 = 970.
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

TEST(RectTransform, ChildrenFollowTheirParentsScaleAndRotation) {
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
    // The child's centre is 200 to the right of the panel's; doubled that is 400, and the quarter
    // turn points it up, giving (540, 1360).
    centre = child->LocalToCanvas().Apply({10, 10});
    EXPECT_NEAR(centre.x, 540, 1e-3);
    EXPECT_NEAR(centre.y, 960 + 400, 1e-3);
    // The child now measures 40 x 40 and covers y 1340 to 1380; without the parent's scale it
    // would stop at 1370 and miss this point.
    EXPECT_TRUE(child->ContainsCanvasPoint({540, 1375}));
    EXPECT_FALSE(child->ContainsCanvasPoint({740, 960}));
}

} // namespace
