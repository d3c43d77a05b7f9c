/*
 * Turns anchored layout into matrices and walks a canvas with them. VisitCanvas starts at the root
 * with the identity matrix and the reference size; Visit reports an object, then has PlaceChild
 * derive each child's matrix and size before descending. An inactive object, or one due for
 * destruction, hides its whole subtree.
 */
#include "engine/ui/UITree.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace drift {

void PlaceChild(const GameObject& child, const Affine2& parentToCanvas, Vec2 parentSize,
                Affine2& outToCanvas, Vec2& outSize) {
    auto* rt = child.GetComponent<RectTransform>();
    if (!rt) {
        outToCanvas = parentToCanvas;
        outSize = parentSize;
        return;
    }
    // In a parent 1000 wide, anchors 0 and 1 with sizeDelta -100 give a width of 900; with a
    // centred pivot at position 0, the left edge lands at 500 - 450 = 50.
    Vec2 lo{parentSize.x * rt->anchorMin.x, parentSize.y * rt->anchorMin.y};
    Vec2 hi{parentSize.x * rt->anchorMax.x, parentSize.y * rt->anchorMax.y};
    Vec2 size = (hi - lo) + rt->sizeDelta;
    Vec2 anchorRef{lo.x + (hi.x - lo.x) * rt->pivot.x, lo.y + (hi.y - lo.y) * rt->pivot.y};
    const Transform& t = child.transform();
    Vec3 lp = t.localPosition();
    Vec3 ls = t.localScale();
    Vec2 pivotPos = anchorRef + Vec2{lp.x, lp.y};
    // Applied right to left: the pivot moves to the origin, so scale and rotation act around it,
    // then goes to its place in the parent.
    Affine2 local = Affine2::Translate(pivotPos) * Affine2::Rotate(t.localEulerAngles().z) *
                    Affine2::Scale({ls.x, ls.y}) *
                    Affine2::Translate({-rt->pivot.x * size.x, -rt->pivot.y * size.y});
    outToCanvas = parentToCanvas * local;
    outSize = size;
}

namespace {
void Visit(GameObject& obj, const Affine2& toCanvas, Vec2 size, const UIVisitor& visit) {
    if (!obj.activeSelf() || obj.destroyRequested()) return;
    Affine2 m = toCanvas;
    // The pressed look scales the whole button, label included, around its centre.
    if (auto* b = obj.GetComponent<Button>(); b && b->isPressed() && b->enabled()) {
        Vec2 c{size.x / 2, size.y / 2};
        // Changes m before the children are placed, so they inherit the scale, while size stays
        // unscaled.
        m = m * Affine2::Translate(c) * Affine2::Scale({b->pressedScale, b->pressedScale}) *
            Affine2::Translate(-c);
    }
    visit(obj, m, size);
    for (GameObject* child : obj.children()) {
        Affine2 cm;
        Vec2 cs;
        PlaceChild(*child, m, size, cm, cs);
        Visit(*child, cm, cs, visit);
    }
}
} // namespace

void VisitCanvas(Canvas& canvas, const UIVisitor& visit) {
    GameObject& root = canvas.gameObject();
    if (!root.activeInHierarchy()) return;
    Visit(root, Affine2{}, {kReferenceWidth, kReferenceHeight}, visit);
}

} // namespace drift
