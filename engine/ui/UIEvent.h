#pragma once
// The listener list of a widget event (a button's onClick, a scroll view's page change).
// Listeners run in the order they were added; one added while the event runs is called from the
// next time on, one removed while it runs is not called any more.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace drift {

template <class... Args> class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id AddListener(Listener listener) {
        if (!listener) return 0;
        auto e = std::make_shared<Entry>();
        e->id = ++lastId_;
        e->listener = std::move(listener);
        entries_.push_back(std::move(e));
        return lastId_;
    }
    bool RemoveListener(Id id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if ((*it)->id == id) {
                (*it)->alive = false;
                entries_.erase(it);
                return true;
            }
        return false;
    }
    void RemoveAllListeners() {
        for (auto& e : entries_)
            e->alive = false;
        entries_.clear();
    }
    void Invoke(Args... args) {
        auto snapshot = entries_;
        for (auto& e : snapshot)
            if (e->alive) e->listener(args...);
    }
    std::size_t listenerCount() const { return entries_.size(); }

private:
    struct Entry {
        Id id = 0;
        bool alive = true;
        Listener listener;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    Id lastId_ = 0;
};

} // namespace drift
