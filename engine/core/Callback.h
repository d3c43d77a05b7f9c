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
//
// An owner is a scene object (GameObject or component) or anything else that has a life: a
// service or a test holds a Lifetime member and passes that.
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace drift {

namespace detail {
// Shared by an object and everything that refers to it weakly (Ref<T>, Callback); reads false
// once the object is destroyed.
struct Life {
    bool alive = true;
};
} // namespace detail

// The life of something that is not a scene object, for callbacks to be bound to. It ends when
// the Lifetime is destroyed (with the class that holds it as a member).
class Lifetime {
public:
    Lifetime() : life_(std::make_shared<detail::Life>()) {}
    ~Lifetime() { life_->alive = false; }
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    const std::shared_ptr<detail::Life>& life() const { return life_; }

private:
    std::shared_ptr<detail::Life> life_;
};

// Objects and Lifetimes: whatever hands out its life token.
template <class O>
concept CallbackOwner = requires(const O& owner) {
    { owner.life() } -> std::convertible_to<std::shared_ptr<detail::Life>>;
};

// T owns a member function of U: T is an owner and a U.
template <class T, class U>
concept OwnerOf = CallbackOwner<T> && std::derived_from<T, U>;
template <class T, class U>
concept NotOwnerOf = !std::derived_from<T, U>;

// F can be called as R(A...).
template <class F, class Signature> inline constexpr bool kCallableAs = false;
template <class F, class R, class... A>
inline constexpr bool kCallableAs<F, R(A...)> = std::is_invocable_r_v<R, std::decay_t<F>&, A...>;
template <class F, class Signature>
concept CallableAs = kCallableAs<F, Signature>;

template <class Signature> class Callback;

template <class R, class... A> class Callback<R(A...)> {
public:
    Callback() = default;
    Callback(std::nullptr_t) {}

    // Any callable, owned by `owner` (a GameObject, a component or a Lifetime).
    template <CallbackOwner O, CallableAs<R(A...)> F>
    Callback(const O& owner, F&& f) : life_(owner.life()), fn_(std::forward<F>(f)) {
        if (!fn_) life_.reset();
    }

    // A member function of the owner itself: `Callback<void()>(this, &Popup::Close)`. The
    // method must belong to the owner's class (or a base of it), which the compiler checks.
    template <class U, OwnerOf<U> T>
    Callback(T* owner, R (U::*method)(A...))
        : Callback(*owner, [owner, method](A... args) -> R {
              return (owner->*method)(std::forward<A>(args)...);
          }) {}
    template <class U, OwnerOf<U> T>
    Callback(T* owner, R (U::*method)(A...) const)
        : Callback(*owner, [owner, method](A... args) -> R {
              return (owner->*method)(std::forward<A>(args)...);
          }) {}

    template <class U, NotOwnerOf<U> T> Callback(T*, R (U::*)(A...)) {
        static_assert(std::derived_from<T, U>,
                      "a member function callback must belong to its owner's class");
    }

    // True while the owner lives and there is something to call.
    bool alive() const { return life_ && life_->alive; }
    explicit operator bool() const { return alive(); }

    // Runs the callable while its owner lives. Once the owner is gone the callable is released
    // and the call does nothing (a value-returning callback then answers R{}).
    R operator()(A... args) const {
        if (!alive()) {
            Release();
            return R(); // nothing, or the value's default
        }
        return fn_(std::forward<A>(args)...);
    }

    void reset() { Release(); }

private:
    void Release() const {
        life_.reset();
        fn_ = nullptr;
    }
    // Mutable so that a call, which is const like std::function's, can release a dead one.
    mutable std::shared_ptr<detail::Life> life_;
    mutable std::function<R(A...)> fn_;
};

} // namespace drift
