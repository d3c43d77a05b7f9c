#pragma once
// A multicast event: a button's onClick, a scroll view's page change, the wallet's change.
//
//   Event<TypeItem> actionUITop;
//   auto id = actionUITop.AddListener(*this, [this](TypeItem t) { Refresh(t); });
//   actionUITop.AddListener(this, &UiTop::OnActionUITop);
//   actionUITop.Invoke(TypeItem::Coin);
//
// Listeners are owner-bound callbacks (see Callback.h): one whose owner is destroyed is never
// called again and is dropped. They run in the order they were added; one added while the
// event runs is called from the next time on, one removed while it runs is not called any more.
#include "engine/core/Callback.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace drift {

template <class... Args> class Event {
public:
    using Listener = Callback<void(Args...)>;
    // Never 0, so 0 can mean "not listening".
    using Id = std::uint64_t;

    // 0 for an empty callback (one without a callable or whose owner is already gone).
    Id AddListener(Listener listener) {
        Prune();
        if (!listener) return 0;
        auto entry = std::make_shared<Entry>();
        entry->id = ++lastId_;
        entry->listener = std::move(listener);
        entries_.push_back(std::move(entry));
        return lastId_;
    }
    template <class O, class F> Id AddListener(const O& owner, F&& f) {
        return AddListener(Listener(owner, std::forward<F>(f)));
    }
    template <class T, class M> Id AddListener(T* owner, M method) {
        return AddListener(Listener(owner, method));
    }

    // False when the id is not (or no longer) listening.
    bool RemoveListener(Id id) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [id](const auto& e) { return e->id == id; });
        if (it == entries_.end()) return false;
        (*it)->removed = true;
        entries_.erase(it);
        return true;
    }

    void RemoveAllListeners() {
        for (auto& e : entries_)
            e->removed = true;
        entries_.clear();
    }

    void Invoke(Args... args) {
        if (entries_.empty()) return;
        auto snapshot = entries_;
        for (auto& e : snapshot)
            if (!e->removed) e->listener(args...);
        Prune();
    }

    // Listeners whose owners are alive.
    std::size_t listenerCount() const {
        return static_cast<std::size_t>(std::count_if(
            entries_.begin(), entries_.end(), [](const auto& e) { return e->listener.alive(); }));
    }
    bool HasListeners() const { return listenerCount() > 0; }

private:
    struct Entry {
        Id id = 0;
        bool removed = false;
        Listener listener;
    };
    void Prune() {
        std::erase_if(entries_, [](const auto& e) {
            if (e->listener.alive()) return false;
            e->removed = true;
            return true;
        });
    }
    std::vector<std::shared_ptr<Entry>> entries_;
    Id lastId_ = 0;
};

} // namespace drift
