#pragma once
// The main thread's mailbox for outside services. A service's answer (an advert event, a worker
// thread's result, a completion) is posted here from whatever thread produced it and runs on the
// main thread when the game delivers the mailbox, once a frame right after input, before physics
// and Update. Nothing a service reports ever runs inside the call that asked for it.
//
// Tasks run oldest first; one posted while the mailbox is delivered waits for the next frame, so a
// frame's delivery always ends. A delay counts real time (the engine's unscaled clock), so a paused
// game still gets its answers.
//
// A completion a game object hands to a service is an owner-bound Callback (Callback.h), made
// on the main thread when the request was made. A worker thread only carries it here; the
// mailbox calls it on the main thread, where a callback whose owner is gone does nothing.
#include "engine/core/Callback.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace drift::platform {

class MainThread {
public:
    using Task = std::function<void()>;

    // Any thread.
    void Post(Task task, double delaySeconds = 0);

    // Main thread. Runs every task due at `now` (real seconds on the engine's unscaled clock).
    // A task that throws is logged and the others still run. Returns how many ran.
    int Deliver(double now);

    // Tasks waiting, due or not.
    std::size_t Pending() const;
    // Drops every waiting task without running it.
    void Clear();

private:
    struct Entry {
        double due;
        std::uint64_t order;
        Task task;
    };
    void Add(Entry entry, double delaySeconds);

    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    std::uint64_t nextOrder_ = 0;
    double now_ = 0; // the time of the last delivery; delays count from it
};

} // namespace drift::platform
