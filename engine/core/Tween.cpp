/*
 * Moves values over time. A factory builds a TweenCore from a getter and a setter, hands it to the
 * TweenManager at once and returns a handle to the same core, so the handle's calls configure a
 * tween that is already queued. On Update the manager advances its cores by scaled or real time,
 * then drops the dead and finished ones. A tween put into a sequence is no longer advanced by the
 * manager: the sequence renders it at a place on its own timeline. Killing only marks a core; an
 * Update removes it later.
 */
#include "engine/core/Tween.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <cmath>

namespace drift {

float Evaluate(Ease ease, float t) {
    t = Clamp01(t);
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    // Passes 1 before settling on it: t = 0.5 gives 1 - 0.338 + 0.425, about 1.09.
    case Ease::OutBack: {
        const float c1 = 1.70158f, c3 = c1 + 1;
        return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    }
    }
    return t;
}

// The shared state behind a Tween handle. A plain tween maps eased progress onto a setter; a
// sequence places child tweens and callbacks on its own timeline.
class TweenCore {
public:
    // Only compared, to find the tweens of a target; whether the target still exists is told by
    // life.
    const void* target = nullptr;
    std::shared_ptr<detail::Life> life;
    float duration = 0;
    float delay = 0;
    float elapsed = 0; // time spent inside the current loop, delay excluded
    // Counts down once before the first loop; later loops follow each other without a delay.
    float delayLeft = 0;
    Ease ease = kDefaultEase;
    bool realTime = false;
    int loops = 1;
    int loopsDone = 0;
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    bool paused = false;
    bool killed = false;
    bool completed = false;
    bool begun = false; // start values captured
    bool isSequence = false;
    bool owned = false; // inside a sequence: the sequence drives it
    Callback<void()> onComplete, onUpdate;

    // Plain tween: called once to capture start values, then with eased progress.
    std::function<void(bool relative)> capture;
    // Gets both progress values, because a punch works from the raw one and ignores the ease.
    std::function<void(float eased, float raw)> apply;

    // Sequence.
    struct Item {
        float at = 0;
        std::shared_ptr<TweenCore> tween; // or a callback
        Callback<void()> callback;
        bool fired = false;
    };
    // Kept in the order of insertion, not sorted by time.
    std::vector<Item> items;
    float lastItemStart = 0;

    // Once the target is destroyed the tween counts as dead, so neither its setter nor its
    // completion action is called by Advance or CompleteNow.
    bool alive() const { return !killed && !completed && (!life || life->alive); }

    float LoopDuration() const {
        if (!isSequence) return duration;
        // For a sequence, duration is only a lower limit, raised by intervals and callbacks. A
        // child at 1 with delay 0.5 and two loops of 1 second stretches the sequence to 3.5.
        float end = duration;
        for (auto& i : items)
            end = std::max(end, i.at + (i.tween ? i.tween->delay + i.tween->TotalDuration() : 0));
        return end;
    }
    float TotalDuration() const { return loops < 0 ? INFINITY : LoopDuration() * loops; }

    // Runs after the delay, so the start value is the one the target has by then. It is captured
    // once: later loops and Restart reuse it.
    void Begin() {
        if (begun) return;
        begun = true;
        if (capture) capture(relative);
    }

    // Sets the state at a point of the current loop.
    void Render(float t) {
        float d = LoopDuration();
        // A zero-length loop goes straight to its end value, which also avoids dividing by zero.
        float raw = d <= 0 ? 1 : Clamp01(t / d);
        // Odd loops run backwards: a quarter of the way through the second loop, raw 0.25 becomes
        // 0.75.
        if (loopType == LoopType::Yoyo && (loopsDone % 2) == 1) raw = 1 - raw;
        if (isSequence) {
            RenderSequence(t);
        } else if (apply) {
            apply(Evaluate(ease, raw), raw);
        }
        if (onUpdate) onUpdate();
    }

    // Puts each item in the state it has at time t. Children past their end are rendered at the
    // end again, so when two started children write the same value, the one added later wins.
    void RenderSequence(float t) {
        for (auto& item : items) {
            if (!item.tween) {
                // The small tolerance lets a callback fire when rounding leaves t just short of
                // its time; fired keeps it to one call per loop.
                if (!item.fired && t + 1e-6f >= item.at) {
                    item.fired = true;
                    if (item.callback) item.callback();
                    // The callback may have killed the sequence or destroyed its target, so the
                    // remaining items must not be touched.
                    if (!alive()) return;
                }
                continue;
            }
            auto& child = *item.tween;
            float local = t - item.at - child.delay;
            if (local < 0) continue;
            child.Begin();
            float cd = child.LoopDuration();
            if (child.loops > 1 && cd > 0) {
                // With loops of 1 second and four of them, local 2.5 is loop 2 at 0.5. The upper
                // limit matters at local 4, which becomes loop 3 at its full second instead of a
                // fifth loop.
                int loop = std::min(static_cast<int>(local / cd), child.loops - 1);
                child.loopsDone = loop;
                child.Render(local - loop * cd);
            } else {
                child.Render(std::min(local, cd));
            }
            if (local >= child.TotalDuration() && !child.completed) {
                child.completed = true;
                if (child.onComplete) child.onComplete();
                if (!alive()) return;
            }
        }
    }

    // Lets callbacks fire and children complete again in the next loop. The children's captured
    // start values stay, so each loop replays the same motion.
    void ResetForLoop() {
        for (auto& item : items) {
            item.fired = false;
            if (item.tween) {
                item.tween->completed = false;
                item.tween->loopsDone = 0;
            }
        }
    }

    // Advances by dt; returns false once finished or dead.
    bool Advance(float dt) {
        if (!alive()) return false;
        if (paused) return true;
        if (delayLeft > 0) {
            delayLeft -= dt;
            if (delayLeft > 0) return true;
            // The part of the step beyond the delay goes to the tween: with 0.1 left and a step of
            // 0.25, it advances by 0.15.
            dt = -delayLeft;
            delayLeft = 0;
        }
        Begin();
        elapsed += dt;
        float d = LoopDuration();
        // One long step can cross several loops. With a duration of 1 and three loops, elapsed 2.3
        // renders the end twice, leaves 0.3 and renders that in the third loop.
        while (true) {
            if (elapsed < d) {
                Render(elapsed);
                return alive();
            }
            // The end is rendered before the loop is counted, so the exact final value is set, and
            // Yoyo still sees the number of the loop that is ending.
            Render(d);
            if (!alive()) return false;
            ++loopsDone;
            if (loops >= 0 && loopsDone >= loops) {
                Finish();
                return false;
            }
            elapsed -= d;
            if (d <= 0) elapsed = 0;
            if (isSequence) ResetForLoop();
            // A zero-length tween counts one loop per call and leaves; with endless loops it would
            // otherwise never get out of this while.
            if (d <= 0) {
                Render(0);
                return alive();
            }
        }
    }

    void Finish() {
        if (completed || killed) return;
        // Set before the action runs, so a Complete called from inside the action returns at once
        // instead of running it again.
        completed = true;
        if (onComplete) onComplete();
    }

    void CompleteNow() {
        if (!alive()) return;
        Begin();
        // Picks the loop whose end is the final state. A Yoyo with two loops ends in loop 1, which
        // runs backwards, so it finishes on the start value; an endless tween finishes on its
        // goal.
        if (loops < 0) loopsDone = 0;
        else if (loopType == LoopType::Yoyo) loopsDone = loops - 1;
        elapsed = LoopDuration();
        Render(elapsed);
        if (isSequence) {
            // Rounding in the child's local time can leave it just short of its end, so children
            // not yet completed are finished here, before the sequence's own action.
            for (auto& item : items)
                if (item.tween && !item.tween->completed) item.tween->CompleteNow();
        }
        Finish();
    }
};

namespace {
std::shared_ptr<TweenCore> MakeCore(const Object& target, const void* id, float duration) {
    auto core = std::make_shared<TweenCore>();
    core->target = id;
    core->life = target.life();
    // A negative duration becomes zero, which makes the tween jump to its end on its first step.
    core->duration = std::max(0.0f, duration);
    return core;
}
// The tween gets its first step in a later Update, so the caller can still chain ease, delay and
// loops onto the returned handle before anything is rendered.
Tween Launch(std::shared_ptr<TweenCore> core) {
    Engine::Get().tweens().Add(core);
    return Tween(core);
}
} // namespace

// ---- handle

Tween& Tween::SetEase(Ease ease) {
    if (core_) core_->ease = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    // Both are set, so a call on a running tween starts the wait anew.
    if (core_) core_->delay = core_->delayLeft = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetUpdate(bool realTime) {
    if (core_) core_->realTime = realTime;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (core_) {
        // Zero loops would mean nothing to play and counts as one; a negative number repeats
        // without end.
        core_->loops = loops == 0 ? 1 : loops;
        core_->loopType = type;
    }
    return *this;
}
Tween& Tween::OnComplete(Callback<void()> action) {
    if (core_) core_->onComplete = std::move(action);
    return *this;
}
Tween& Tween::OnUpdate(Callback<void()> action) {
    if (core_) core_->onUpdate = std::move(action);
    return *this;
}
Tween& Tween::SetRelative() {
    // Read when the start value is captured, so it has no effect on a tween that has already
    // begun.
    if (core_) core_->relative = true;
    return *this;
}

Tween& Tween::Insert(float at, Tween t) {
    if (!core_ || !core_->isSequence || !t.core_) return *this;
    // The child was queued in the manager by its own factory; this mark makes the manager skip and
    // drop it, or it would be advanced twice.
    t.core_->owned = true;
    core_->items.push_back({at, t.core_, nullptr, false});
    core_->lastItemStart = at;
    return *this;
}
// Starts the child where everything so far ends. That time is fixed now, so set an earlier child's
// delay and loops before appending the next one.
Tween& Tween::Append(Tween t) {
    if (!core_) return *this;
    return Insert(core_->LoopDuration(), std::move(t));
}
// Starts together with the tween inserted last: after appending A (1 second) and B, B starts at 1,
// and a joined C starts at 1 too.
Tween& Tween::Join(Tween t) {
    if (!core_) return *this;
    return Insert(core_->lastItemStart, std::move(t));
}
Tween& Tween::AppendInterval(float seconds) {
    // Raises the lower limit of the length, so the gap also holds at the end of the sequence when
    // nothing follows.
    if (core_ && core_->isSequence) core_->duration = core_->LoopDuration() + std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::AppendCallback(Callback<void()> action) {
    if (!core_ || !core_->isSequence) return *this;
    return InsertCallback(core_->LoopDuration(), std::move(action));
}
Tween& Tween::InsertCallback(float at, Callback<void()> action) {
    if (!core_ || !core_->isSequence) return *this;
    core_->items.push_back({at, nullptr, std::move(action), false});
    // Without this, a callback later than the last child would lie beyond the end and not be
    // reached. lastItemStart stays, so a Join after it still refers to the last tween.
    core_->duration = std::max(core_->duration, at);
    return *this;
}

void Tween::Pause() {
    if (core_) core_->paused = true;
}
void Tween::Play() {
    if (core_) core_->paused = false;
}
void Tween::Restart() {
    if (!core_ || core_->killed || (core_->life && !core_->life->alive)) return;
    bool wasDone = core_->completed;
    core_->completed = false;
    core_->paused = false;
    core_->elapsed = 0;
    core_->loopsDone = 0;
    core_->delayLeft = core_->delay;
    core_->ResetForLoop();
    // A tween that has begun goes back to its start at once, even if its delay is still to run;
    // one that has not has no captured start to show.
    if (core_->begun) core_->Render(0);
    // The manager drops completed tweens, so one of them has to be queued again; an unfinished one
    // is still in its list, and a child is driven by its sequence.
    if (wasDone && !core_->owned) Engine::Get().tweens().Add(core_);
}
void Tween::Kill(bool complete) {
    if (!core_) return;
    // Has to come before the mark, because CompleteNow does nothing on a killed tween.
    if (complete) core_->CompleteNow();
    core_->killed = true;
}
void Tween::Complete() {
    if (core_) core_->CompleteNow();
}
bool Tween::IsActive() const { return core_ && core_->alive(); }
bool Tween::IsPlaying() const { return IsActive() && !core_->paused; }
float Tween::Duration() const { return core_ ? core_->LoopDuration() : 0; }
float Tween::Elapsed() const { return core_ ? core_->elapsed : 0; }

// ---- factories

namespace {
inline float lerp_add(float a, float b) { return a + b; }
inline Vec3 lerp_add(Vec3 a, Vec3 b) { return a + b; }
inline Color lerp_add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
} // namespace

namespace Tweens {
namespace {
// Common base of the value tweens. capture and apply are separate functions, so start and goal are
// shared between them by pointer. A relative tween from 2 with end 3 gets the goal 5 when it
// begins.
template <class V, class L>
Tween Build(const Object& target, const void* id, std::function<V()> get,
            std::function<void(V)> set, V end, float duration, L lerp) {
    auto core = MakeCore(target, id, duration);
    auto start = std::make_shared<V>();
    auto goal = std::make_shared<V>(end);
    core->capture = [get, start, goal, end](bool relative) {
        *start = get();
        if (relative) *goal = lerp_add(*start, end);
    };
    core->apply = [set, start, goal, lerp](float eased, float) { set(lerp(*start, *goal, eased)); };
    return Launch(core);
}
// Transform tweens are filed under their game object, so Kill finds them through either of the
// two.
const void* IdOf(const Transform& t) { return &t.gameObject(); }
} // namespace

Tween Float(const Object& target, std::function<float()> get, std::function<void(float)> set,
            float end, float duration) {
    // The progress is not clamped here, so OutBack really passes the end: from 0 to 10 it is at
    // about 10.9 halfway.
    return Build<float>(target, &target, std::move(get), std::move(set), end, duration,
                        [](float a, float b, float t) { return a + (b - a) * t; });
}

Tween Vector(const Object& target, std::function<Vec3()> get, std::function<void(Vec3)> set,
             Vec3 end, float duration) {
    return Build<Vec3>(target, &target, std::move(get), std::move(set), end, duration,
                       [](Vec3 a, Vec3 b, float t) { return Vec3::Lerp(a, b, t); });
}

Tween Colour(const Object& target, std::function<Color()> get, std::function<void(Color)> set,
             Color end, float duration) {
    return Build<Color>(target, &target, std::move(get), std::move(set), end, duration,
                        [](Color a, Color b, float t) {
                            return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t,
                                         a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
                        });
}

Tween Punch(const Object& target, std::function<Vec3()> get, std::function<void(Vec3)> set,
            Vec3 punch, float duration, int vibrato, float elasticity) {
    auto core = MakeCore(target, &target, duration);
    core->ease = Ease::Linear;
    auto start = std::make_shared<Vec3>();
    core->capture = [get, start](bool) { *start = get(); };
    int swings = std::max(1, vibrato);
    float el = Clamp01(elasticity);
    core->apply = [set, start, punch, swings, el](float, float raw) {
        // Ends on the captured value exactly, with no rounding left over from the sine.
        if (raw >= 1) {
            set(*start);
            return;
        }
        // A damped oscillation: the full punch first, then smaller swings back and forth.
        float wave = std::sin(raw * swings * 3.14159265f) * (1 - raw);
        // Elasticity scales only the swing to the opposite side; at 0 the value never goes below
        // the start. With two swings and elasticity 0.5, the wave is 0.75 at raw 0.25 and -0.125
        // at raw 0.75.
        if (wave < 0) wave *= el;
        set(*start + punch * wave);
    };
    return Launch(core);
}

Tween Move(Transform& t, Vec3 end, float duration) {
    // The plain pointer relies on the game object's life: once that has ended, the tween is dead
    // and the setter is not called.
    Transform* tp = &t;
    return Build<Vec3>(t.gameObject(), IdOf(t), [tp] { return tp->position(); },
                       [tp](Vec3 v) { tp->SetPosition(v); }, end, duration,
                       [](Vec3 a, Vec3 b, float k) { return Vec3::Lerp(a, b, k); });
}
Tween LocalMove(Transform& t, Vec3 end, float duration) {
    Transform* tp = &t;
    return Build<Vec3>(t.gameObject(), IdOf(t), [tp] { return tp->localPosition(); },
                       [tp](Vec3 v) { tp->SetLocalPosition(v); }, end, duration,
                       [](Vec3 a, Vec3 b, float k) { return Vec3::Lerp(a, b, k); });
}
// The angles are interpolated as plain numbers, so going from 350 to 10 passes 180 instead of
// taking the short way round.
Tween Rotate(Transform& t, Vec3 endEuler, float duration) {
    Transform* tp = &t;
    return Build<Vec3>(t.gameObject(), IdOf(t), [tp] { return tp->eulerAngles(); },
                       [tp](Vec3 v) { tp->SetEulerAngles(v); }, endEuler, duration,
                       [](Vec3 a, Vec3 b, float k) { return Vec3::Lerp(a, b, k); });
}
Tween LocalRotate(Transform& t, Vec3 endEuler, float duration) {
    Transform* tp = &t;
    return Build<Vec3>(t.gameObject(), IdOf(t), [tp] { return tp->localEulerAngles(); },
                       [tp](Vec3 v) { tp->SetLocalEulerAngles(v); }, endEuler, duration,
                       [](Vec3 a, Vec3 b, float k) { return Vec3::Lerp(a, b, k); });
}
Tween Scale(Transform& t, Vec3 end, float duration) {
    Transform* tp = &t;
    return Build<Vec3>(t.gameObject(), IdOf(t), [tp] { return tp->localScale(); },
                       [tp](Vec3 v) { tp->SetLocalScale(v); }, end, duration,
                       [](Vec3 a, Vec3 b, float k) { return Vec3::Lerp(a, b, k); });
}
Tween PunchScale(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    Transform* tp = &t;
    Tween tw = Punch(t.gameObject(), [tp] { return tp->localScale(); },
                     [tp](Vec3 v) { tp->SetLocalScale(v); }, punch, duration, vibrato, elasticity);
    return tw;
}

// Starts with no length, so it has to be filled before the next Update; an empty sequence without
// a delay completes there.
Tween Sequence(const Object& target) {
    auto core = MakeCore(target, &target, 0);
    core->isSequence = true;
    core->ease = Ease::Linear;
    return Launch(core);
}

// A tween of no length whose completion action is the call: after the delay the first step
// finishes it. Even with delay 0 the action waits for an Update and does not run inside this call.
Tween DelayedCall(const Object& target, float delay, std::function<void()> action, bool realTime) {
    auto core = MakeCore(target, &target, 0);
    core->delay = core->delayLeft = std::max(0.0f, delay);
    core->realTime = realTime;
    core->onComplete = Callback<void()>(target, std::move(action));
    return Launch(core);
}

int Kill(const Object& target, bool complete) { return Engine::Get().tweens().Kill(&target, complete); }
int Kill(const Transform& target, bool complete) {
    return Engine::Get().tweens().Kill(&target.gameObject(), complete);
}
int CountOf(const Object& target) { return Engine::Get().tweens().CountOf(&target); }

} // namespace Tweens

// ---- manager

void TweenManager::Add(std::shared_ptr<TweenCore> t) {
    // Tweens started by callbacks during an Update wait in added_, so they take their first step
    // in the next one, not in the middle of this one.
    if (updating_) added_.push_back(std::move(t));
    else tweens_.push_back(std::move(t));
}

void TweenManager::Update(float dt, float unscaledDt) {
    updating_ = true;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        auto core = tweens_[i]; // keeps it alive through its own callbacks
        // Checked on each pass, because a tween usually joins a sequence only after it was queued.
        if (core->owned) continue;
        core->Advance(core->realTime ? unscaledDt : dt);
    }
    updating_ = false;
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [](const std::shared_ptr<TweenCore>& t) {
                                     return t->owned || !t->alive();
                                 }),
                  tweens_.end());
    // Moved in after the cleanup, when no loop is running over the list any more.
    for (auto& t : added_) tweens_.push_back(std::move(t));
    added_.clear();
}

int TweenManager::Kill(const void* target, bool complete) {
    int count = 0;
    auto killOne = [&](const std::shared_ptr<TweenCore>& t) {
        // Children are left alone; they stop with their sequence. The killed ones stay in the list
        // until an Update removes them, which keeps this callable from inside one.
        if (t->target != target || !t->alive() || t->owned) return;
        if (complete) t->CompleteNow();
        t->killed = true;
        ++count;
    };
    // Copies: completion actions may start new tweens.
    auto list = tweens_;
    for (auto& t : list) killOne(t);
    auto added = added_;
    for (auto& t : added) killOne(t);
    return count;
}

int TweenManager::CountOf(const void* target) const {
    int count = 0;
    for (auto& t : tweens_)
        if (t->target == target && t->alive() && !t->owned) ++count;
    // Tweens started during the running Update count too.
    for (auto& t : added_)
        if (t->target == target && t->alive() && !t->owned) ++count;
    return count;
}

} // namespace drift
