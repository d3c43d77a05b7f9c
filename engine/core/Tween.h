#pragma once
// Tweens: values animated over time with an ease.
//
//   Tweens::Move(transform, {0, 2, 0}, 0.3f).SetEase(Ease::OutCubic).OnComplete(*this, [this] {});
//   Tweens::Float(*this, [this] { return fill; }, [this](float v) { fill = v; }, 1.0f, 5.0f);
//   auto seq = Tweens::Sequence(*this); seq.Append(...).AppendInterval(0.2f).SetLoops(-1);
//   Tweens::DelayedCall(*this, 0.5f, [this] { ... });
//   Tweens::Kill(target, /*complete=*/false);
//
// Every tween belongs to a target object and dies with it (without completing); its getter and
// setter belong to the target too. Actions (completion, update, sequence callbacks) are
// owner-bound callbacks: each is given the object it belongs to and is skipped once that
// object is gone, whatever becomes of the tween. A delayed call's action belongs to its target.
#include "engine/core/Callback.h"
#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <vector>

namespace drift {

class Object;
class Transform;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, OutBack };
// The ease a tween gets unless told otherwise.
constexpr Ease kDefaultEase = Ease::OutQuad;
float Evaluate(Ease ease, float t);

enum class LoopType { Restart, Yoyo };

class TweenCore;

// A handle to a tween or a sequence. Copies refer to the same tween.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // Real time ignores the time scale (menus shown while the game is paused).
    Tween& SetUpdate(bool realTime);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart); // -1 loops forever
    Tween& OnComplete(Callback<void()> action);
    Tween& OnUpdate(Callback<void()> action);
    template <class O, class F> Tween& OnComplete(const O& owner, F&& action) {
        return OnComplete(Callback<void()>(owner, std::forward<F>(action)));
    }
    template <class O, class F> Tween& OnUpdate(const O& owner, F&& action) {
        return OnUpdate(Callback<void()>(owner, std::forward<F>(action)));
    }
    // Tweens relative to the start value: the end given is an offset.
    Tween& SetRelative();

    // Sequences only.
    Tween& Append(Tween t);
    Tween& Join(Tween t);
    Tween& Insert(float at, Tween t);
    Tween& AppendInterval(float seconds);
    Tween& AppendCallback(Callback<void()> action);
    Tween& InsertCallback(float at, Callback<void()> action);
    template <class O, class F> Tween& AppendCallback(const O& owner, F&& action) {
        return AppendCallback(Callback<void()>(owner, std::forward<F>(action)));
    }
    template <class O, class F> Tween& InsertCallback(float at, const O& owner, F&& action) {
        return InsertCallback(at, Callback<void()>(owner, std::forward<F>(action)));
    }

    void Pause();
    void Play();
    void Restart();
    void Kill(bool complete = false);
    void Complete();
    bool IsActive() const;
    bool IsPlaying() const;
    float Duration() const;
    float Elapsed() const;
    explicit operator bool() const { return IsActive(); }

    TweenCore* core() const { return core_.get(); }

private:
    std::shared_ptr<TweenCore> core_;
};

namespace Tweens {
// A number from its current value to `end`.
Tween Float(const Object& target, std::function<float()> get, std::function<void(float)> set,
            float end, float duration);
Tween Vector(const Object& target, std::function<Vec3()> get, std::function<void(Vec3)> set,
             Vec3 end, float duration);
Tween Colour(const Object& target, std::function<Color()> get, std::function<void(Color)> set,
             Color end, float duration);
// Overshoots by `punch` and settles back in `vibrato` oscillations over the duration.
Tween Punch(const Object& target, std::function<Vec3()> get, std::function<void(Vec3)> set,
            Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);

Tween Move(Transform& t, Vec3 end, float duration);
Tween LocalMove(Transform& t, Vec3 end, float duration);
Tween Rotate(Transform& t, Vec3 endEuler, float duration);
Tween LocalRotate(Transform& t, Vec3 endEuler, float duration);
Tween Scale(Transform& t, Vec3 end, float duration);
Tween PunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10,
                 float elasticity = 1.0f);

Tween Sequence(const Object& target);
Tween DelayedCall(const Object& target, float delay, std::function<void()> action,
                  bool realTime = false);

// Kills every tween of the target; completing them first sets their end values and runs their
// completion actions. Returns how many were killed.
int Kill(const Object& target, bool complete = false);
int Kill(const Transform& target, bool complete = false);
int CountOf(const Object& target);
} // namespace Tweens

// The engine's list of running tweens.
class TweenManager {
public:
    void Add(std::shared_ptr<TweenCore> t);
    void Update(float dt, float unscaledDt);
    int Kill(const void* target, bool complete);
    int CountOf(const void* target) const;
    size_t Count() const { return tweens_.size(); }
    void Clear() { tweens_.clear(); }

private:
    std::vector<std::shared_ptr<TweenCore>> tweens_;
    bool updating_ = false;
    std::vector<std::shared_ptr<TweenCore>> added_;
};

} // namespace drift
