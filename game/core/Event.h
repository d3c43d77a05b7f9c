#pragma once
// A multicast event. Handlers run in the order they subscribed. A handler may subscribe or
// unsubscribe (itself or others) while the event is being raised: one that is removed during
// a raise is not called afterwards, one that is added is called from the next raise on.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    // Returns the token that unsubscribes this handler; never 0, so 0 can mean "not subscribed".
    Token Subscribe(Handler handler) {
        auto entry = std::make_shared<Entry>();
        entry->token = ++lastToken_;
        entry->handler = std::move(handler);
        entries_.push_back(std::move(entry));
        return lastToken_;
    }

    // False when the token is not (or no longer) subscribed.
    bool Unsubscribe(Token token) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->token == token) {
                (*it)->alive = false;
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }

    void Invoke(Args... args) {
        if (entries_.empty()) return;
        auto snapshot = entries_;
        for (auto& entry : snapshot)
            if (entry->alive && entry->handler) entry->handler(args...);
    }

    bool HasSubscribers() const { return !entries_.empty(); }
    std::size_t SubscriberCount() const { return entries_.size(); }
    void Clear() {
        for (auto& entry : entries_)
            entry->alive = false;
        entries_.clear();
    }

private:
    struct Entry {
        Token token = 0;
        bool alive = true;
        Handler handler;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    Token lastToken_ = 0;
};
