/*
 * Keeps the shown state of a screen and carries out a change of it: sibling order, activity of the
 * object, one queued action and an event. Show compares the request with isShow first, so actions
 * and events belong to real changes. The two queues are created on the first push, and a screen
 * that never uses them keeps null pointers.
 */
#include "game/ui/UICanvas.h"

#include "game/core/GameEvents.h"

#include <algorithm>

void UICanvas::Show(bool _isShown, bool /*isHideMain*/) {
    if (_isShown == isShow) {
        // Showing a shown screen just raises it again; queued actions wait for a real opening.
        if (isShow && isAutoSetSortingLayer) BringToFront();
        return;
    }
    // Recorded before actions and listeners run, so they see the new state, and a nested Show with
    // the same value returns early.
    isShow = _isShown;
    GameEvents* events = GameEvents::Current();
    if (isShow) {
        if (isAutoSetSortingLayer) BringToFront();
        gameObject().SetActive(true);
        RunTop(_actionOpen.get());
        if (events) events->screenOpened.Raise({gameObject().name()});
        return;
    }
    // Runs while the object still exists and before it is deactivated, so a closing action can
    // still use it.
    RunTop(_actionClose.get());
    if (events) events->screenClosed.Raise({gameObject().name()});
    if (isDisableWhenClosed) {
        gameObject().SetActive(false);
    } else if (isDestroyWhenClosed) {
        Destroy(&gameObject());
    } else {
        gameObject().SetActive(false);
    }
}

void UICanvas::OnBackPressed() {
    Show(false, true);
}

void UICanvas::SetActionOpen(Action action) {
    if (action) actionOpen().push_back(std::move(action));
}

void UICanvas::SetActionClose(Action action) {
    if (action) actionClose().push_back(std::move(action));
}

drift::RectTransform* UICanvas::Rect() {
    if (!_rect) _rect = GetComponent<drift::RectTransform>();
    return _rect.get();
}

std::vector<UICanvas::Action>& UICanvas::actionOpen() {
    if (!_actionOpen) _actionOpen = std::make_unique<std::vector<Action>>();
    return *_actionOpen;
}

std::vector<UICanvas::Action>& UICanvas::actionClose() {
    if (!_actionClose) _actionClose = std::make_unique<std::vector<Action>>();
    return *_actionClose;
}

void UICanvas::BringToFront() {
    transform().SetAsLastSibling();
}

void UICanvas::RunTop(std::vector<Action>* stack) {
    if (!stack) return;
    // After this the back of the list is the newest action that can run. With A, B and C pushed
    // and the owner of C gone, B runs now and A waits for the next time.
    std::erase_if(*stack, [](const Action& a) { return !a; });
    if (stack->empty()) return;
    // Popped before it runs, so an action that queues another one does not run itself again.
    Action action = std::move(stack->back());
    stack->pop_back();
    action();
}

std::size_t UICanvas::Pending(const std::vector<Action>* stack) {
    if (!stack) return 0;
    return static_cast<std::size_t>(
        std::count_if(stack->begin(), stack->end(), [](const Action& a) { return bool(a); }));
}
