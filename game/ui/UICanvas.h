#pragma once
// The base of every screen and popup of the main scene. Screens are never loaded: they are
// shown and hidden through Show, which also brings them to the front of their canvas and runs
// the one-shot actions queued for the next opening or closing.
#include "engine/core/Callback.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

#include <memory>
#include <vector>

class UICanvas : public drift::Behaviour {
public:
    // Owner-bound: an action whose owner is gone is dropped without running.
    using Action = drift::Callback<void()>;

    // Authored per screen: what closing does to the object, and whether showing brings the
    // screen to the front. Disabling wins over destroying when both are set.
    bool isDestroyWhenClosed = false;
    bool isDisableWhenClosed = true;
    bool isAutoSetSortingLayer = true;

    virtual void Show(bool _isShown, bool isHideMain = true);
    // Closes the screen. Screens add their own closing work here; close buttons call it.
    virtual void OnBackPressed();

    // Queues a one-shot action for the next opening or closing:
    // `SetActionOpen({*this, [this] { ... }})`. Each opening runs at most one queued action, the
    // one pushed last whose owner still exists; an empty action is ignored.
    void SetActionOpen(Action action);
    void SetActionClose(Action action);

    bool IsShow() const { return isShow; }
    // The screen's rectangle, found on first use; null for a screen placed without one.
    drift::RectTransform* Rect();

    // Pending one-shot actions (of owners that still exist), for screens that inspect them.
    std::size_t PendingOpenActions() const { return Pending(_actionOpen.get()); }
    std::size_t PendingCloseActions() const { return Pending(_actionClose.get()); }

protected:
    // Only what Show recorded: activating the object by other means does not change it.
    bool isShow = false;

    std::vector<Action>& actionOpen();
    std::vector<Action>& actionClose();

private:
    void BringToFront();
    static void RunTop(std::vector<Action>* stack);
    static std::size_t Pending(const std::vector<Action>* stack);

    drift::Ref<drift::RectTransform> _rect;
    std::unique_ptr<std::vector<Action>> _actionOpen;
    std::unique_ptr<std::vector<Action>> _actionClose;
};
