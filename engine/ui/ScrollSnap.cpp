/*
 * Moves a content rectangle sideways so that page n rests at x = -n * Width(). BeginDrag, Drag and
 * EndDrag follow the pointer and estimate its speed; EndDrag picks a page and hands it to
 * GoToPage, which records the start and target that Update then eases between. Dragging and
 * snapping exclude each other: BeginDrag stops a snap, and GoToPage ends a drag.
 */
#include "engine/ui/ScrollSnap.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/gfx/RenderSystem.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace drift {

float ScrollSnap::Width() const {
    if (pageWidth > 0) return pageWidth;
    // At least 1, because EndDrag divides by the width.
    return std::max(1.0f, UISize(gameObject()).x);
}

int ScrollSnap::pageCount() const {
    if (!content) return 0;
    int n = 0;
    for (GameObject* c : content->gameObject().children())
        if (c->activeSelf() && !c->destroyRequested()) ++n;
    return n;
}

float ScrollSnap::ContentX() const {
    return content ? content->anchoredPosition().x : 0;
}

void ScrollSnap::SetContentX(float x) {
    if (!content) return;
    content->SetAnchoredPosition({x, content->anchoredPosition().y});
}

void ScrollSnap::Layout() {
    if (!layoutPages || !content) return;
    float w = Width();
    int i = 0;
    for (GameObject* c : content->gameObject().children()) {
        // Skips the same children as pageCount, so page numbers have no gaps: with the second of
        // three children inactive, the third sits at 1 * w.
        if (!c->activeSelf() || c->destroyRequested()) continue;
        Vec3 p = c->transform().localPosition();
        c->transform().SetLocalPosition({i * w, p.y, p.z});
        ++i;
    }
}

void ScrollSnap::SetPage(int page) {
    if (page == page_) return;
    // Stored before the handlers run, so one that asks for currentPage gets the new page. A
    // standard exception from a handler is logged and the page turn goes on.
    page_ = page;
    try {
        onPageChanged.Invoke(page_);
    } catch (const std::exception& e) {
        Log::Error("A page-changed handler of '{}' threw: {}", gameObject().name(), e.what());
    }
}

void ScrollSnap::Start() {
    InstallPresentation(Engine::Get());
    Layout();
    SetContentX(-page_ * Width());
}

void ScrollSnap::GoToPage(int page, bool animate) {
    int n = pageCount();
    // The inner max keeps the clamp range valid when there are no pages, giving page 0.
    page = std::clamp(page, 0, std::max(0, n - 1));
    SetPage(page);
    Layout();
    dragging_ = false;
    float target = -page * Width();
    if (!animate || snapDuration <= 0) {
        snapping_ = false;
        SetContentX(target);
        return;
    }
    snapping_ = true;
    // Starts from wherever the content is now, so a new target in mid-snap causes no jump.
    snapFrom_ = ContentX();
    snapTo_ = target;
    snapElapsed_ = 0;
}

void ScrollSnap::Update() {
    if (wheelAndKeys && !dragging_) {
        // Wheel down or right, or the right key, turns to the next page.
        const Vec2 wheel = Input::mouseScrollDelta();
        // Only the sign counts: a wheel y of -3 gives 3 and still turns one page, and both keys
        // together cancel out.
        const float forward = wheel.x - wheel.y + (Input::GetKeyDown(Key::Right) ? 1.0f : 0.0f) -
                              (Input::GetKeyDown(Key::Left) ? 1.0f : 0.0f);
        if (forward > 0) NextPage();
        if (forward < 0) PreviousPage();
    }
    if (!snapping_) return;
    snapElapsed_ += Engine::Get().time().unscaledDeltaTime;
    // GoToPage starts a snap only when snapDuration, the divisor here, is positive.
    float t = std::min(1.0f, snapElapsed_ / snapDuration);
    SetContentX(Lerp(snapFrom_, snapTo_, Evaluate(Ease::OutCubic, t)));
    if (t >= 1) snapping_ = false;
}

void ScrollSnap::BeginDrag(Vec2 p, float time) {
    Layout();
    dragging_ = true;
    snapping_ = false;
    dragStartPointer_ = p.x;
    dragStartContent_ = ContentX();
    lastX_ = p.x;
    lastTime_ = time;
    velocity_ = 0;
}

void ScrollSnap::Drag(Vec2 p, float time) {
    if (!dragging_) return;
    float dt = time - lastTime_;
    // Events too close in time would give a wild speed, so they move the content but leave the
    // last sample for the next one to measure from.
    if (dt > 1e-4f) {
        float v = (p.x - lastX_) / dt;
        // Mostly the latest movement: a fling is how the finger left, not the whole drag.
        velocity_ = velocity_ == 0 ? v : 0.3f * velocity_ + 0.7f * v;
        lastX_ = p.x;
        lastTime_ = time;
    }
    SetContentX(dragStartContent_ + (p.x - dragStartPointer_));
}

void ScrollSnap::EndDrag(Vec2 p, float time) {
    if (!dragging_) return;
    Drag(p, time);
    dragging_ = false;
    // With a width of 1080 and the content at -1500, the offset is about 1.39 and the nearest page
    // is 1.
    float offset = -ContentX() / Width();
    int nearest = static_cast<int>(std::lround(offset));
    int target = nearest;
    // Negative speed means the finger moved left, towards the next page. A long drag isn't undone
    // by the fling: from page 1, released nearest to page 3, max(3, 2) stays at 3. GoToPage clamps
    // a target beyond either end.
    if (velocity_ <= -flingSpeed)
        target = std::max(nearest, page_ + 1);
    else if (velocity_ >= flingSpeed)
        target = std::min(nearest, page_ - 1);
    GoToPage(target, true);
}

} // namespace drift
