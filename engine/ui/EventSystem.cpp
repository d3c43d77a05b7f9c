/*
 * Turns touches into button presses, clicks and scroll drags. When a finger goes down, a raycast
 * finds the graphic under it, and the button and scroll view above that graphic are remembered for
 * the finger. Later phases work from that record until the finger lifts or is canceled, which
 * erases it. Positions are mapped to canvas space, where drag distances are measured.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Log.h"
#include "engine/gfx/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/UITree.h"

#include <algorithm>

namespace drift {

UIEventSystem& UIEventSystem::Get() {
    InstallPresentation(Engine::Get());
    return *Engine::Get().GetSystem<UIEventSystem>();
}

Graphic* UIEventSystem::Raycast(Vec2 screenPoint) const {
    ViewMapping map = ViewMapping::For(Input::screenWidth(), Input::screenHeight());
    Vec2 p = map.ScreenToCanvas(screenPoint);
    auto canvases = Canvas::RootCanvasesInDrawOrder();
    // The draw order is back to front, so it is walked in reverse and the first canvas with a hit
    // ends the search.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Graphic* hit = nullptr;
        VisitCanvas(**it, [&](GameObject& obj, const Affine2& m, Vec2 size) {
            for (auto& comp : obj.components()) {
                auto* g = dynamic_cast<Graphic*>(comp.get());
                if (!g || !g->enabled() || !g->raycastTarget) continue;
                // The point is moved into the widget's own space, so a turned or scaled widget is
                // still tested against a plain box from 0 to its size, edges included.
                Vec2 l = m.Inverse().Apply(p);
                if (l.x >= 0 && l.y >= 0 && l.x <= size.x && l.y <= size.y) hit = g; // later wins
            }
        });
        if (hit) return hit;
    }
    return nullptr;
}

bool UIEventSystem::IsFingerOnUI(int fingerId) const {
    auto it = pointers_.find(fingerId);
    return it != pointers_.end() && it->second.onUI;
}

namespace {
template <class T> T* InParents(GameObject* o) {
    // Starts at the object itself, so a label inside a button finds that button.
    for (; o; o = o->parent())
        if (auto* t = o->GetComponent<T>(); t && t->enabled()) return t;
    return nullptr;
}
} // namespace

void UIEventSystem::OnInput() {
    ViewMapping map = ViewMapping::For(Input::screenWidth(), Input::screenHeight());
    float now = Engine::Get().time().unscaledTime;
    for (const Touch& t : Input::touches()) {
        if (t.fingerId >= kSyntheticFingerBase) continue;
        Vec2 cp = map.ScreenToCanvas(t.position);
        if (t.phase == TouchPhase::Began) {
            Pointer p;
            p.startCanvas = cp;
            if (Graphic* g = Raycast(t.position)) {
                p.onUI = true;
                p.button = InParents<Button>(&g->gameObject());
                p.scroll = InParents<ScrollSnap>(&g->gameObject());
                if (p.button && p.button->interactable) p.button->SetPressed(true);
            }
            // Recorded even when nothing was hit; onUI then stays false and IsFingerOnUI reports
            // false.
            pointers_[t.fingerId] = p;
            continue;
        }
        auto it = pointers_.find(t.fingerId);
        // A finger whose start was not recorded is ignored.
        if (it == pointers_.end()) continue;
        Pointer& p = it->second;
        if (t.phase == TouchPhase::Moved) {
            if (p.dragging) {
                if (p.scroll) p.scroll->Drag(cp, now);
            } else if (p.scroll && Vec2::Distance(cp, p.startCanvas) > p.scroll->dragThreshold) {
                p.dragging = true;
                if (p.button) p.button->SetPressed(false);
                // Dropping the button means this finger can no longer click it, even if it returns
                // there.
                p.button.reset();
                p.scroll->BeginDrag(p.startCanvas, now);
                p.scroll->Drag(cp, now);
            }
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            if (p.dragging) {
                if (p.scroll) p.scroll->EndDrag(cp, now);
            } else if (Button* b = p.button.get()) {
                // Read before the next line clears it. It is false if the button was not
                // interactable at the press or was disabled since, and then no click follows.
                bool wasPressed = b->isPressed();
                b->SetPressed(false);
                if (t.phase == TouchPhase::Ended && wasPressed) {
                    Graphic* g = Raycast(t.position);
                    // Buttons are compared, not graphics, so releasing over another part of the
                    // same button still clicks.
                    if (g && InParents<Button>(&g->gameObject()) == b) b->Click();
                }
            }
            pointers_.erase(it);
        }
    }
}

} // namespace drift
