/*
 * Runs coroutines as a set of entries, each driven from one wait to the next. Start resumes a new
 * routine at once; a wait stores its kind and deadline on the entry found through g_current, and
 * the Run passes resume the entries whose wait is over. Nested routines share their caller's entry
 * and pass control to and from it directly. Stopping only marks an entry: Sweep frees the frame
 * later, once the routine is suspended.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <algorithm>

namespace drift {

namespace {
// The routine being resumed; waits register themselves on it.
thread_local detail::RoutineEntry* g_current = nullptr;
} // namespace

// Returning the parent's handle resumes it straight away; a top routine has no parent, so the
// no-op handle gives control back to Resume. The finished frame stays suspended, which keeps its
// error readable until the frame is destroyed.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.parent) {
        if (p.entry) {
            p.entry->current = p.parent;
            // Nested routines end in reverse order of their start, so the last guard is this
            // one's.
            if (p.guarded && !p.entry->guards.empty()) p.entry->guards.pop_back();
        }
        return p.parent;
    }
    if (p.entry) p.entry->finished = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<> caller) noexcept {
    auto& p = handle_.promise();
    p.parent = caller;
    p.entry = g_current;
    detail::RoutineEntry* e = g_current;
    if (!e) return handle_;
    if (p.owner != e->owner) {
        // A routine of another object: the whole routine now also depends on that object, and
        // is refused, as StartRoutine would be, when that object cannot run routines.
        Behaviour* other = p.owner;
        if (!other->gameObject().activeInHierarchy() || other->destroyRequested()) {
            Log::Warn("A routine of '{}' awaited a routine of the inactive or departing '{}'",
                      e->owner->gameObject().name(), other->gameObject().name());
            // Neither coroutine runs on: control drops back to Resume, and Sweep later destroys
            // the suspended caller.
            e->stopRequested = true;
            return std::noop_coroutine();
        }
        p.guarded = true;
        e->guards.push_back({other, other->life()});
    }
    e->current = handle_;
    return handle_;
}

void Routine::await_resume() {
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

void WaitAwaiter::await_suspend(std::coroutine_handle<> h) {
    detail::RoutineEntry* e = g_current;
    if (!e) return; // awaited outside the scheduler: nothing will resume it
    e->current = h;
    e->kind = kind;
    const TimeState& t = Engine::Get().time();
    switch (kind) {
    case WaitKind::GameSeconds: e->resumeAt = t.time + seconds; break;
    case WaitKind::RealSeconds: e->resumeAt = t.unscaledTime + seconds; break;
    default: break;
    }
    // A wait begun in frame 10 gets resumeFrame 11, so NextFrame and WaitUntil cannot end in the
    // frame they began. The timed waits do not look at this field.
    e->resumeFrame = t.frameCount + 1;
    e->predicate = std::move(predicate);
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e->top) e->top.destroy();
}

unsigned long RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    auto handle = routine.release();
    if (!handle) return 0;
    auto entry = std::make_unique<detail::RoutineEntry>();
    entry->id = nextId_++;
    entry->owner = &owner;
    entry->ownerLife = owner.life();
    entry->top = handle;
    entry->current = handle;
    handle.promise().entry = entry.get();
    detail::RoutineEntry* raw = entry.get();
    entries_.push_back(std::move(entry));
    // Copied now because a routine that ends without waiting is freed, entry included, by the
    // Sweep below.
    unsigned long id = raw->id;
    Resume(*raw);
    if (!iterating_) Sweep();
    return id;
}

void RoutineScheduler::Resume(detail::RoutineEntry& e) {
    if (e.finished || e.stopRequested) return;
    // A routine may start another while it runs, so resumes can nest and the outer entry must be
    // put back afterwards.
    detail::RoutineEntry* saved = g_current;
    g_current = &e;
    e.running = true;
    // Cleared before resuming, since the coroutine registers its next wait during resume().
    e.kind = WaitKind::None;
    e.predicate = nullptr;
    e.current.resume();
    e.running = false;
    g_current = saved;
    if (e.finished && e.top.promise().error) {
        try {
            std::rethrow_exception(e.top.promise().error);
        } catch (const std::exception& ex) {
            Log::Error("A routine of '{}' threw: {}",
                       e.ownerLife->alive ? e.owner->gameObject().name() : "?", ex.what());
        } catch (...) {
            Log::Error("A routine threw an unknown error");
        }
    }
}

void RoutineScheduler::Stop(unsigned long id) {
    for (auto& e : entries_)
        if (e->id == id) e->stopRequested = true;
    if (!iterating_) Sweep();
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
    bool any = false;
    for (auto& e : entries_) {
        if (e->finished || e->stopRequested) continue;
        bool mine = e->owner == &owner;
        for (auto& g : e->guards)
            mine = mine || g.owner == &owner;
        if (mine) {
            e->stopRequested = true;
            any = true;
        }
    }
    if (any && !iterating_) Sweep();
}

bool RoutineScheduler::IsRunning(unsigned long id) const {
    for (auto& e : entries_)
        if (e->id == id) return !e->finished && !e->stopRequested;
    return false;
}

// The shared life records stay readable after a behaviour is gone, so owner pointers are not
// followed here.
void RoutineScheduler::StopDeadOwners() {
    for (auto& e : entries_) {
        bool alive = e->ownerLife->alive;
        for (auto& g : e->guards)
            alive = alive && g.life->alive;
        if (!alive) e->stopRequested = true;
    }
}

void RoutineScheduler::Sweep() {
    // A frame being resumed right now is destroyed once it has suspended.
    auto dead = [](const std::unique_ptr<detail::RoutineEntry>& e) {
        return (e->finished || e->stopRequested) && !e->running;
    };
    // The order matters: handles are copied and the entries erased before a frame is destroyed, so
    // a Sweep started from a local's destructor cannot find the same entry and destroy its frame
    // twice.
    std::vector<Routine::Handle> frames;
    for (auto& e : entries_)
        if (dead(e)) frames.push_back(e->top);
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), dead), entries_.end());
    // Destroying a frame runs destructors of its locals, which may start or stop routines.
    for (auto h : frames) h.destroy();
}

namespace {
// Picks the due entries first, then resumes them. Resuming may add entries and reallocate the
// vector, but the entries themselves do not move, and the iterating flag keeps Stop and Start from
// freeing one. The second check is needed because a routine resumed earlier in the pass may have
// stopped a later one or ended its owner.
template <class Ready>
void RunPass(std::vector<std::unique_ptr<detail::RoutineEntry>>& entries, bool& iterating,
             Ready ready, const std::function<void(detail::RoutineEntry&)>& resume) {
    std::vector<detail::RoutineEntry*> due;
    for (auto& e : entries)
        if (!e->finished && !e->stopRequested && ready(*e)) due.push_back(e.get());
    iterating = true;
    for (auto* e : due)
        if (!e->finished && !e->stopRequested && e->ownerLife->alive) resume(*e);
    iterating = false;
}
} // namespace

void RoutineScheduler::RunFrame() {
    StopDeadOwners();
    const TimeState& t = Engine::Get().time();
    RunPass(
        entries_, iterating_,
        [&](detail::RoutineEntry& e) {
            switch (e.kind) {
            // The small slack absorbs rounding: a wait due at 2.0 already ends at 1.9999995.
            case WaitKind::GameSeconds: return t.time + 1e-6f >= e.resumeAt;
            case WaitKind::RealSeconds: return t.unscaledTime + 1e-6f >= e.resumeAt;
            case WaitKind::NextFrame: return t.frameCount >= e.resumeFrame;
            case WaitKind::Until: {
                if (t.frameCount < e.resumeFrame) return false;
                try {
                    return e.predicate && e.predicate();
                } catch (const std::exception& ex) {
                    Log::Error("A routine's wait condition threw: {}", ex.what());
                    // A throwing condition ends its routine: it is left out of the due list and
                    // freed by the Sweep after the pass.
                    e.stopRequested = true;
                    return false;
                }
            }
            default: return false;
            }
        },
        [this](detail::RoutineEntry& e) { Resume(e); });
    Sweep();
}

void RoutineScheduler::RunFixedStep() {
    StopDeadOwners();
    // A routine that loops on WaitForFixedUpdate is listed once per pass, so it advances one turn
    // per physics step.
    RunPass(
        entries_, iterating_, [](detail::RoutineEntry& e) { return e.kind == WaitKind::FixedStep; },
        [this](detail::RoutineEntry& e) { Resume(e); });
    Sweep();
}

void RoutineScheduler::RunEndOfFrame() {
    StopDeadOwners();
    RunPass(
        entries_, iterating_, [](detail::RoutineEntry& e) { return e.kind == WaitKind::EndOfFrame; },
        [this](detail::RoutineEntry& e) { Resume(e); });
    Sweep();
}

} // namespace drift
