#pragma once
// Work that would hold up a frame (reading and decoding a creative, writing its cache file) runs
// on a thread of its own while the routine that asked waits for it frame by frame:
//
//   auto job = StartOffFrame([bytes] { return Decode(bytes); });
//   while (!job->ready())
//       co_await drift::NextFrame();
//   auto result = job->take();
//
// The work must not touch the scene: it gets copies and returns a value. Dropping a job that
// has not finished (its routine stopped) never waits for it on the frame.
//
// The wait is a loop, not WaitUntil with a lambda holding `job`: GCC 12 destroys the lambda
// temporaries of a co_await operand twice, which releases a captured shared_ptr too early.
#include "engine/core/Engine.h"

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace offframe_detail {

// Work whose routine was stopped before it finished (the slot was dealt again, the panel
// closed). Dropping its future would wait for it on the frame, so it is kept here instead and
// let go once done; what is left at exit is waited for then. Jobs start and end on the main
// thread only.
struct Abandoned {
    struct Entry {
        std::shared_ptr<void> keep;
        std::function<bool()> done;
    };
    std::vector<Entry> entries;

    static Abandoned& Get() {
        static Abandoned abandoned;
        return abandoned;
    }
    void Prune() { std::erase_if(entries, [](const Entry& e) { return e.done(); }); }
    void Keep(std::shared_ptr<void> keep, std::function<bool()> done) {
        Prune();
        entries.push_back({std::move(keep), std::move(done)});
    }
    // Waits for every abandoned job: when the game stops, so nothing outlives its data folder.
    void WaitAll() { entries.clear(); }
};

} // namespace offframe_detail

template <class T> class OffFrameJob {
public:
    template <class F>
    explicit OffFrameJob(F&& work)
        : future_(std::make_shared<std::future<T>>(
              std::async(std::launch::async, std::forward<F>(work)))) {
        offframe_detail::Abandoned::Get().Prune();
    }
    ~OffFrameJob() {
        // While the engine stops, the future's own destructor waits for the work: no frame is
        // held up then, and the work ends before the game's data goes.
        if (!future_->valid() || ready() || !drift::Engine::Exists() ||
            drift::Engine::Get().shuttingDown())
            return;
        std::shared_ptr<std::future<T>> future = future_;
        offframe_detail::Abandoned::Get().Keep(future, [future] {
            return future->wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        });
    }
    OffFrameJob(const OffFrameJob&) = delete;
    OffFrameJob& operator=(const OffFrameJob&) = delete;

    bool ready() const {
        return future_->wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    T take() { return future_->get(); }

private:
    std::shared_ptr<std::future<T>> future_;
};

template <class F> auto StartOffFrame(F&& work) {
    return std::make_shared<OffFrameJob<std::invoke_result_t<std::decay_t<F>&>>>(std::forward<F>(work));
}
