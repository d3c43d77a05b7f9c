/*
 * Queues tasks under a mutex, each with a due time and a running number, then takes out the due
 * ones in one sweep and runs them in order once the mutex is free.
 */
#include "platform/MainThread.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <exception>

namespace drift::platform {

void MainThread::Post(Task task, double delaySeconds) {
    Add({0, 0, std::move(task)}, delaySeconds);
}

void MainThread::Add(Entry entry, double delaySeconds) {
    std::lock_guard lock(mutex_);
    // Counted from the last delivery, not from the moment of posting: after Deliver(10.0), a delay
    // of 0.5 gives 10.5. A negative delay counts as 0.
    entry.due = now_ + std::max(0.0, delaySeconds);
    entry.order = nextOrder_++;
    entries_.push_back(std::move(entry));
}

int MainThread::Deliver(double now) {
    // Due tasks move here so they run with the mutex free: a task that posts locks it again, and
    // std::mutex is not recursive.
    std::vector<Entry> due;
    {
        std::lock_guard lock(mutex_);
        now_ = now;
        auto split = std::stable_partition(entries_.begin(), entries_.end(),
                                           [now](const Entry& e) { return e.due <= now; });
        due.assign(std::make_move_iterator(entries_.begin()), std::make_move_iterator(split));
        entries_.erase(entries_.begin(), split);
    }
    // Earlier deadlines first; among equal ones the order of posting.
    std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    int ran = 0;
    for (Entry& entry : due) {
        if (!entry.task) continue;
        try {
            entry.task();
        } catch (const std::exception& e) {
            Log::Error("A service's answer threw on the main thread: {}", e.what());
        }
        ++ran;
    }
    return ran;
}

std::size_t MainThread::Pending() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void MainThread::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

} // namespace drift::platform
