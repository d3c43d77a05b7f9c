#pragma once
// A horizontal scroll view that snaps to pages. Put it on the viewport object (with a
// RectTransform); content is the child that moves, its active children are the pages, laid out
// side by side one viewport width apart (pageWidth overrides it). A drag moves the content; on
// release a fling faster than flingSpeed turns one page in its direction, otherwise the nearest
// page wins; the content then eases onto the page in snapDuration seconds of real time.
// onPageChanged runs with the new page index whenever the current page changes. A scroll view that
// has the screen to itself can also turn its pages with the mouse wheel and the left and right
// keys (wheelAndKeys): one page per frame that has them.
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace drift {

class RectTransform;

class ScrollSnap : public Behaviour {
public:
    Ref<RectTransform> content;
    float pageWidth = 0;     // 0: the viewport's width
    float flingSpeed = 1200; // reference pixels per second
    float snapDuration = 0.25f;
    float dragThreshold = 24; // reference pixels before a press becomes a drag
    bool layoutPages = true;  // place the pages at page * pageWidth
    bool wheelAndKeys = false;
    Event<int> onPageChanged;

    int currentPage() const { return page_; }
    int pageCount() const;
    // Clamped to the pages; without animation the content jumps there.
    void GoToPage(int page, bool animate = true);
    void NextPage() { GoToPage(page_ + 1); }
    void PreviousPage() { GoToPage(page_ - 1); }
    bool isDragging() const { return dragging_; }
    bool isSnapping() const { return snapping_; }

    void Start() override;
    void Update() override;

    // Called by the UI event system, in reference-canvas pixels and real seconds.
    void BeginDrag(Vec2 canvasPoint, float time);
    void Drag(Vec2 canvasPoint, float time);
    void EndDrag(Vec2 canvasPoint, float time);

private:
    float Width() const;
    float ContentX() const;
    void SetContentX(float x);
    void Layout();
    void SetPage(int page);

    int page_ = 0;
    bool dragging_ = false;
    bool snapping_ = false;
    float dragStartPointer_ = 0, dragStartContent_ = 0;
    float lastX_ = 0, lastTime_ = 0, velocity_ = 0;
    float snapFrom_ = 0, snapTo_ = 0, snapElapsed_ = 0;
};

} // namespace drift
