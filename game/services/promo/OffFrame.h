#pragma once
// Work that would hold up a frame (reading and decoding a creative, writing its cache file) runs
// on a thread of its own while the routine that asked waits for it frame by frame:
//
//   auto job = StartOffFrame([bytes] { return Decode(bytes); });
//   while (!job->ready())
//       co_await drift::NextFrame();
//   auto result = job->take();
//
// The work must not touch the scene: it gets copies and returns a value. (The wait is a loop, not
// WaitUntil with a lambda holding `job`: GCC 12 destroys the lambda temporaries of a co_await
// operand twice, which releases a captured shared_ptr too early.)
#include <chrono>
#include <future>
#include <memory>
#include <type_traits>
#include <utility>

template <class T> class OffFrameJob {
public:
    template <class F>
    explicit OffFrameJob(F&& work) : future_(std::async(std::launch::async, std::forward<F>(work))) {}
    bool ready() const {
        return future_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    T take() { return future_.get(); }

private:
    std::future<T> future_;
};

template <class F> auto StartOffFrame(F&& work) {
    return std::make_shared<OffFrameJob<std::invoke_result_t<std::decay_t<F>&>>>(std::forward<F>(work));
}
