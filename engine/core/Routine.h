#pragma once
// Routines: timed sequences written as C++20 coroutines and owned by a behaviour.
//
//   Routine Player::Blink(float seconds) {
//       co_await Wait(seconds);            // game seconds (stops while the time scale is 0)
//       co_await WaitRealtime(0.5f);       // real seconds
//       co_await NextFrame();
//       co_await WaitForFixedUpdate();     // after the next physics step
//       co_await WaitForEndOfFrame();
//       co_await WaitUntil([this] { return ready; });
//       co_await Other();                  // a nested routine, resumed when it ends
//   }
//   StartRoutine(Blink(1.0f));
//
// A routine is a non-static member coroutine of a Behaviour, and nothing else compiles: the
// promise is built from the object the coroutine is called on, so the routine knows its owner
// and its frame holds nothing but that owner's `this` and its by-value parameters. (A lambda
// with captures, a free or a static function cannot return a Routine.) It stops when its
// owner is asked to be destroyed or is deactivated, or on request. Take parameters by value:
// a reference parameter would outlive what it refers to.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace drift {

class Behaviour;
namespace detail {
struct Life;
struct RoutineEntry;
// The object a member coroutine is called on, when it is a (non-const) Behaviour.
template <class Self>
concept BehaviourSelf = std::is_convertible_v < std::remove_reference_t<Self>
*, Behaviour* > ;
} // namespace detail

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, FixedStep, EndOfFrame, Until };

class Routine {
public:
    struct promise_type {
        // The first parameter of a member coroutine is the object it was called on. Pointers
        // are compared because a lambda's own type is still incomplete inside its body, and
        // the reference removed because GCC deduces Self as one.
        template <detail::BehaviourSelf Self, class... P>
        promise_type(Self& self, P&...) : owner(&self) {}
        template <class... P> promise_type(P&...) {
            static_assert(sizeof...(P) != sizeof...(P), "a Routine is a non-const member function "
                                                        "of a Behaviour; lambdas and free "
                                                        "functions cannot be one");
        }

        Behaviour* owner = nullptr;
        std::coroutine_handle<> parent;  // routine awaiting this one, if nested
        detail::RoutineEntry* entry = nullptr;
        bool guarded = false; // nested routine of another owner, watched by the entry
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(handle_); }
    // The behaviour the routine is a member of.
    Behaviour* owner() const { return handle_ ? handle_.promise().owner : nullptr; }

    // Awaiting a routine runs it to its end, then resumes the caller.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) noexcept;
    void await_resume();

private:
    Handle handle_;
};

// A wait on the scheduler.
struct WaitAwaiter {
    WaitKind kind;
    float seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

inline WaitAwaiter Wait(float gameSeconds) { return {WaitKind::GameSeconds, gameSeconds, {}}; }
inline WaitAwaiter WaitRealtime(float realSeconds) {
    return {WaitKind::RealSeconds, realSeconds, {}};
}
inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
inline WaitAwaiter WaitForFixedUpdate() { return {WaitKind::FixedStep, 0, {}}; }
inline WaitAwaiter WaitForEndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
inline WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return {WaitKind::Until, 0, std::move(predicate)};
}

namespace detail {
struct RoutineEntry {
    unsigned long id = 0;
    Behaviour* owner = nullptr;
    std::shared_ptr<Life> ownerLife;
    // Owners of nested routines of other objects being awaited now, innermost last.
    struct Guard {
        Behaviour* owner;
        std::shared_ptr<Life> life;
    };
    std::vector<Guard> guards;
    Routine::Handle top;
    std::coroutine_handle<> current; // innermost suspended coroutine
    WaitKind kind = WaitKind::None;
    float resumeAt = 0;
    long resumeFrame = 0;
    std::function<bool()> predicate;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};
} // namespace detail

// Owns the running routines and resumes them at their points of the frame.
class RoutineScheduler {
public:
    ~RoutineScheduler();
    unsigned long Start(Behaviour& owner, Routine routine);
    void Stop(unsigned long id);
    // Stops the routines of this owner, and those awaiting a nested routine of it.
    void StopAll(const Behaviour& owner);
    bool IsRunning(unsigned long id) const;
    size_t Count() const { return entries_.size(); }

    // Resumes routines whose wait is over at this point of the frame.
    void RunFrame();      // after Update: game and real-time waits, next frame, conditions
    void RunFixedStep();  // after each physics step
    void RunEndOfFrame(); // after drawing
    void StopDeadOwners();

private:
    void Resume(detail::RoutineEntry& e);
    void Sweep();
    std::vector<std::unique_ptr<detail::RoutineEntry>> entries_;
    unsigned long nextId_ = 1;
    bool iterating_ = false;
};

} // namespace drift
