#pragma once
// Callbacks that belong to an object.
//
//   button->onClick.AddListener(*this, [this] { Close(); });   // any callable
//   button->onClick.AddListener(this, &Popup::Close);          // a member of the owner
//   tween.OnComplete(*this, [this] { ShowNext(); });
//
// Every callback the engine keeps for later (button and event listeners, tween actions,
// behaviour-tree actions and conditions, completions of outside services) is a Callback: it is
// registered with the object that owns it and never runs once that object is destroyed. A
// callback whose owner is gone reads as empty, does nothing when called, and the lists holding
// it forget it (and release what it captured) the next time they are touched. A lambda that
// captures `this` is therefore safe exactly when `this` is its owner, or lives no longer than it.
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace drift {

class Object;

namespace detail {
// Shared by an object and everything that refers to it weakly (Ref<T>, Callback); reads false
// once the object is destroyed.
struct Life {
    bool alive = true;
};
} // namespace detail

template <class Signature> class Callback;

template <class R, class... A> class Callback<R(A...)> {
public:
    Callback() = default;
    Callback(std::nullptr_t) {}

    // Any callable, owned by `owner` (a GameObject or a component).
    template <class O, class F>
    requires std::derived_from<O, Object> && std::is_invocable_r_v<R, std::decay_t<F>&, A...>
    Callback(const O& owner, F&& f) : life_(owner.life()), fn_(std::forward<F>(f)) {
        if (!fn_) life_.reset();
    }

    // A member function of the owner itself: `Callback<void()>(this, &Popup::Close)`. The
    // method must belong to the owner's class (or a base of it), which the compiler checks.
    template <class T, class U>
    requires std::derived_from<T, Object> && std::derived_from<T, U>
    Callback(T* owner, R (U::*method)(A...))
        : Callback(*owner, [owner, method](A... args) -> R {
              return (owner->*method)(std::forward<A>(args)...);
          }) {}
    template <class T, class U>
    requires std::derived_from<T, Object> && std::derived_from<T, U>
    Callback(T* owner, R (U::*method)(A...) const)
        : Callback(*owner, [owner, method](A... args) -> R {
              return (owner->*method)(std::forward<A>(args)...);
          }) {}

    template <class T, class U>
    requires(!std::derived_from<T, U>)
    Callback(T*, R (U::*)(A...)) {
        static_assert(std::derived_from<T, U>,
                      "a member function callback must belong to its owner's class");
    }

    // True while the owner lives and there is something to call.
    bool alive() const { return life_ && life_->alive; }
    explicit operator bool() const { return alive(); }

    // Runs the callable while its owner lives. Once the owner is gone the callable is released
    // and the call does nothing (a value-returning callback then answers R{}).
    R operator()(A... args) {
        if (!alive()) {
            reset();
            if constexpr (!std::is_void_v<R>) return R{};
            else return;
        }
        return fn_(std::forward<A>(args)...);
    }

    void reset() {
        life_.reset();
        fn_ = nullptr;
    }

private:
    std::shared_ptr<detail::Life> life_;
    std::function<R(A...)> fn_;
};

} // namespace drift
