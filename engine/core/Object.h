#pragma once
// Scene objects, their components and the weak handles that point at them.
//
// Lifetime rules the whole game relies on:
// - Destroy() is deferred to the end of the frame; until then the object is still usable.
// - A Ref<T> reads as empty once its object is really destroyed, so no raw pointer needs to
//   outlive a frame.
// - Objects built together (a scene, a template) get their Awake/OnEnable only after every
//   component of the batch exists, and their Start only after every creation hook ran.
#include "engine/core/Callback.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace drift {

class Engine;
class GameObject;
class Scene;
class Collider2D;
struct Collision2D;
class Routine;

// Base of everything that can be destroyed and weakly referenced.
class Object {
public:
    Object() : life_(std::make_shared<detail::Life>()) {}
    virtual ~Object() { life_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<detail::Life>& life() const { return life_; }
    bool IsAlive() const { return life_->alive; }

    // Deferred destruction of a game object (with its children) or of one component.
    static void Destroy(Object* object);
    static void Destroy(GameObject* object, float delaySeconds);

private:
    std::shared_ptr<detail::Life> life_;
};

// A weak handle: empty once the object it points at has been destroyed.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : life_(p ? p->life() : nullptr), ptr_(p) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : life_(other.life_), ptr_(other.ptr_) {}

    T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = get();
        if (!p) throw std::logic_error("Ref: the object was destroyed or never set");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        life_.reset();
        ptr_ = nullptr;
    }

private:
    template <class U> friend class Ref;
    std::shared_ptr<detail::Life> life_;
    T* ptr_ = nullptr;
};

// Position, rotation (Euler angles in degrees) and scale, local to the parent.
// Rotation composes around z only: the game is flat, x and y angles are carried for flips.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    Vec3 position() const;
    void SetPosition(Vec3 p);

    Vec3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vec3 e);
    Vec3 eulerAngles() const;
    void SetEulerAngles(Vec3 e);

    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);
    Vec3 lossyScale() const;

    // Local point to world and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 up() const;
    Vec3 right() const;

    Transform* parent() const;
    int childCount() const;
    Transform& GetChild(int index) const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    GameObject& gameObject() const { return owner_; }
    // Bumped on every change of this transform; lets the physics bridge notice teleports.
    unsigned version() const { return version_; }

private:
    GameObject& owner_;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
    unsigned version_ = 0;
};

// Base of every component. Hooks run on the engine's main thread in the documented order.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    // Set from the moment this component (or its object) is asked to be destroyed.
    bool destroyRequested() const { return destroyRequested_; }

    template <class T> T* GetComponent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The frame loops call these only on components whose class (or a base between it and
    // Component) overrides them, which AddComponent reads off the type; calling the base
    // version from an override is harmless. Overrides are public, so AddComponent can see them.
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}

    // Physics reports, delivered after each world step.
    virtual void OnTriggerEnter2D(Collider2D& other) {}
    virtual void OnTriggerStay2D(Collider2D& other) {}
    virtual void OnTriggerExit2D(Collider2D& other) {}
    virtual void OnCollisionEnter2D(const Collision2D& collision) {}
    virtual void OnCollisionStay2D(const Collision2D& collision) {}
    virtual void OnCollisionExit2D(const Collision2D& collision) {}

private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool noUpdate_ = true, noLateUpdate_ = true, noFixedUpdate_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false; // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool pendingBatch_ = false; // created inside a batch that has not finished
    bool destroyRequested_ = false;
};

namespace detail {
// Whether T (or a class between it and Component) overrides a frame hook: naming the member
// through T gives a pointer to a member of the class that declared it last.
template <class T>
inline constexpr bool kOverridesUpdate =
    !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
template <class T>
inline constexpr bool kOverridesLateUpdate =
    !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
template <class T>
inline constexpr bool kOverridesFixedUpdate =
    !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
template <class> inline constexpr bool kAlwaysFalse = false;
} // namespace detail

// Behaviours are the game's scripts: components that also own routines.
class Behaviour : public Component {
public:
    using RoutineId = unsigned long;

    // Starts a routine of this behaviour, written as a member coroutine and started by calling
    // it: `StartRoutine(Blink(0.5f))`. It runs at once until its first wait, and stops when this
    // behaviour is asked to be destroyed or its object is deactivated. Refused (0) while the
    // object is inactive or being destroyed, and for a routine of another object.
    RoutineId StartRoutine(Routine routine);
    // The old spelling cast `this` to the method's class unchecked.
    template <class T, class... P, class... A>
    RoutineId StartRoutine(Routine (T::*)(P...), A&&...) {
        static_assert(detail::kAlwaysFalse<T>,
                      "start a routine by calling it on its owner: StartRoutine(Method(args...))");
        return 0;
    }
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;
};

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    // Creates an object in the scene objects are currently created in (the scene being built,
    // or the active scene), under the given parent when there is one.
    static GameObject* Create(const std::string& name = "GameObject", GameObject* parent = nullptr);

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Scene* scene() const { return scene_; }
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    GameObject* FindChild(const std::string& name) const; // direct child by name

    template <class T, class... A> T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Component* base = raw;
        base->noUpdate_ = !detail::kOverridesUpdate<T>;
        base->noLateUpdate_ = !detail::kOverridesLateUpdate<T>;
        base->noFixedUpdate_ = !detail::kOverridesFixedUpdate<T>;
        AttachComponent(std::move(c));
        return raw;
    }
    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy())
            if (auto* t = GetComponent<T>()) return t;
        for (auto* child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Moves this root object into the scene that survives scene loads.
    void DontDestroyOnLoad();
    bool destroyRequested() const { return destroyRequested_; }

    // Lookups over every loaded scene. Tags compare as exact strings; only active objects match.
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
    static GameObject* Find(const std::string& name);

private:
    friend class Engine;
    friend class Transform;
    friend class Object;
    void AttachComponent(std::unique_ptr<Component> c);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto* child : children_)
            child->CollectInChildren<T>(out, includeInactive);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    Transform transform_;
    bool activeSelf_ = true;
    // activeInHierarchy is asked for every component several times a frame; the answer is kept
    // until any object's activity or parent changes, which bumps the shared epoch.
    static inline std::uint64_t activationEpoch_ = 1;
    mutable std::uint64_t activeEpoch_ = 0;
    mutable bool activeInHierarchy_ = false;
    bool destroyRequested_ = false;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T> T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

// Every active component of a kind in the loaded scenes, in creation order.
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T> T* FindObjectOfType(bool includeInactive = false);

} // namespace drift

#include "engine/core/Engine.h"

namespace drift {
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (Component* c : Engine::Get().AllComponents()) {
        if (!c->IsAlive()) continue;
        auto* t = dynamic_cast<T*>(c);
        if (!t) continue;
        if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
        out.push_back(t);
    }
    return out;
}
template <class T> T* FindObjectOfType(bool includeInactive) {
    for (Component* c : Engine::Get().AllComponents()) {
        auto* t = dynamic_cast<T*>(c);
        if (t && c->IsAlive() && (includeInactive || c->gameObject().activeInHierarchy())) return t;
    }
    return nullptr;
}
} // namespace drift
