/*
 * Implements the object tree: transforms, component state, routine starts, parenting, activation
 * and lookups. The hierarchy lives only in GameObject's parent and children pointers, and
 * Transform reaches it through its owner. World values are not stored but worked out by walking up
 * the parents on each request. Changes to activity or parent bump a shared epoch that outdates the
 * cached active states, and then the engine is told. Ownership of created objects, destruction and
 * running routines are handed to the Engine.
 */
#include "engine/core/Object.h"

#include "engine/core/Log.h"
#include "engine/core/Routine.h"

#include <algorithm>
#include <cmath>

namespace drift {

// ---- Object

void Object::Destroy(Object* object) {
    // Does nothing for null or when no engine exists. Objects that are neither a GameObject nor a
    // Component are ignored below.
    if (!object || !object->IsAlive() || !Engine::Exists()) return;
    if (auto* go = dynamic_cast<GameObject*>(object))
        Engine::Get().RequestDestroy(go);
    else if (auto* c = dynamic_cast<Component*>(object))
        Engine::Get().RequestDestroy(c);
}

// ---- Transform

namespace {
// Turns counterclockwise around z and leaves z alone: (1, 0) by 90 degrees becomes (0, 1), up to
// rounding. Zero degrees returns the input untouched, free of rounding.
Vec3 Rotate2D(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * kDeg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
} // namespace

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    // Counts changes to this transform's own local values only; moving a parent shifts the world
    // position without changing the child's version.
    ++version_;
}

Vec3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

// Converts the world point into the parent's space and stores it as the local position, so the
// version is bumped there too.
void Transform::SetPosition(Vec3 p) {
    Transform* par = parent();
    SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

void Transform::SetLocalEulerAngles(Vec3 e) {
    localEuler_ = e;
    ++version_;
}

// Angles are added per axis up the chain and not wrapped: a parent at 350 with a child at 20
// reports 370.
Vec3 Transform::eulerAngles() const {
    Transform* p = parent();
    return p ? p->eulerAngles() + localEuler_ : localEuler_;
}

void Transform::SetEulerAngles(Vec3 e) {
    Transform* p = parent();
    SetLocalEulerAngles(p ? e - p->eulerAngles() : e);
}

void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    ++version_;
}

Vec3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? Vec3::Scale(p->lossyScale(), localScale_) : localScale_;
}

// Order matters: scale, then rotate, then move, then the same in each parent. With scale 2,
// rotation 90 and position (5, 0), the point (1, 0) goes to (2, 0), (0, 2) and finally (5, 2).
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 scaled = Vec3::Scale(local, localScale_);
    Vec3 here = Rotate2D(scaled, localEuler_.z) + localPosition_;
    Transform* p = parent();
    return p ? p->TransformPoint(here) : here;
}

// Undoes TransformPoint in reverse, outermost parent first: (5, 2) in that example becomes (0, 2),
// (2, 0) and (1, 0). An axis with scale 0 has lost its value, so it yields 0.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Transform* p = parent();
    Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vec3 v = Rotate2D(inParent - localPosition_, -localEuler_.z);
    auto safe = [](float a, float s) { return s == 0 ? 0 : a / s; };
    return {safe(v.x, localScale_.x), safe(v.y, localScale_.y), safe(v.z, localScale_.z)};
}

Vec3 Transform::up() const {
    return Rotate2D({0, 1, 0}, eulerAngles().z);
}
Vec3 Transform::right() const {
    return Rotate2D({1, 0, 0}, eulerAngles().z);
}

Transform* Transform::parent() const {
    return owner_.parent_ ? &owner_.parent_->transform_ : nullptr;
}
int Transform::childCount() const {
    return static_cast<int>(owner_.children_.size());
}
Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) throw std::out_of_range("Transform::GetChild");
    return owner_.children_[index]->transform_;
}
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    owner_.SetParent(parent ? &parent->owner_ : nullptr, worldPositionStays);
}
int Transform::GetSiblingIndex() const {
    if (!owner_.parent_) return 0;
    auto& sib = owner_.parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), &owner_) - sib.begin());
}
void Transform::SetSiblingIndex(int index) {
    if (!owner_.parent_) return;
    auto& sib = owner_.parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), &owner_));
    // The index counts places after the object was taken out: in A, B, C, moving A to 1 gives B,
    // A, C. Clamping puts too large an index at the end, which SetAsLastSibling relies on.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, &owner_);
}
void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// ---- Component

Transform& Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::CompareTag(const std::string& t) const {
    return gameObject_->CompareTag(t);
}
bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (Engine::Exists()) Engine::Get().OnComponentEnabledChanged(*this);
}

// ---- Behaviour

Behaviour::RoutineId Behaviour::StartRoutine(Routine routine) {
    if (!routine) return 0;
    // A routine may run only on the behaviour it was created from, because its lifetime is tied to
    // that owner.
    if (routine.owner() != this) {
        Log::Error("A routine of another object can't be started by '{}'", gameObject().name());
        return 0;
    }
    if (destroyRequested()) {
        Log::Warn("Routine couldn't be started because the game object '{}' is being destroyed",
                  gameObject().name());
        return 0;
    }
    if (!gameObject().activeInHierarchy()) {
        Log::Warn("Routine couldn't be started because the game object '{}' is inactive",
                  gameObject().name());
        return 0;
    }
    return Engine::Get().routines().Start(*this, std::move(routine));
}
// Accepts 0, so the result of a refused StartRoutine can be passed on unchecked.
void Behaviour::StopRoutine(RoutineId id) {
    if (id) Engine::Get().routines().Stop(id);
}
void Behaviour::StopAllRoutines() {
    Engine::Get().routines().StopAll(*this);
}
bool Behaviour::IsRoutineRunning(RoutineId id) const {
    return id && Engine::Get().routines().IsRunning(id);
}

// ---- GameObject

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(name);
    // Taken before the move, as the engine owns the object from the next line on.
    GameObject* raw = owned.get();
    Engine::Get().RegisterObject(std::move(owned), parent);
    return raw;
}

bool GameObject::activeInHierarchy() const {
    // activeEpoch_ starts at 0 and the shared epoch at 1, so the first call computes. A
    // recomputation also refreshes any outdated parents on the way up.
    if (activeEpoch_ != activationEpoch_) {
        activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy());
        activeEpoch_ = activationEpoch_;
    }
    return activeInHierarchy_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Must be read before the flag and the epoch change, as the engine needs the old state to
    // compare with.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    ++activationEpoch_;
    if (Engine::Exists()) Engine::Get().OnActivationChanged(*this, was);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Starts at the new parent itself, so parenting an object to itself is refused as well.
    // Nothing has been changed yet when this throws.
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) throw std::logic_error("SetParent: an object cannot be its own ancestor");
    // World values depend on the current parent, so they are captured before the links change.
    Vec3 worldPos = transform_.position();
    Vec3 worldEuler = transform_.eulerAngles();
    Vec3 worldScale = transform_.lossyScale();
    bool was = activeInHierarchy();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    ++activationEpoch_;
    if (parent_) {
        parent_->children_.push_back(this);
        scene_ = parent_->scene_;
    }
    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetEulerAngles(worldEuler);
        Vec3 ps = parent_ ? parent_->transform_.lossyScale() : Vec3::one();
        // A parent scale of 0 can't be divided out, so the world value is kept as the local one.
        // Otherwise a world scale of 6 under a parent of 2 becomes a local 3.
        auto safe = [](float a, float s) { return s == 0 ? a : a / s; };
        transform_.SetLocalScale(
            {safe(worldScale.x, ps.x), safe(worldScale.y, ps.y), safe(worldScale.z, ps.z)});
    }
    if (Engine::Exists() && was != activeInHierarchy())
        Engine::Get().OnActivationChanged(*this, was);
}

GameObject* GameObject::FindChild(const std::string& name) const {
    for (auto* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

// The owner is set and the component stored before registration, so the engine receives one that
// is fully attached.
void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    Engine::Get().RegisterComponent(raw);
}

void GameObject::DontDestroyOnLoad() {
    if (parent_) {
        Log::Warn("DontDestroyOnLoad only works for root objects: '{}'", name_);
        return;
    }
    Scene* target = Engine::Get().persistentScene();
    // Walks the whole subtree with an explicit stack, since each object keeps its own scene
    // pointer and descendants must move along with the root.
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->scene_ = target;
        for (auto* c : g->children_)
            stack.push_back(c);
    }
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    for (auto& o : Engine::Get().AllObjects())
        if (o->IsAlive() && o->tag_ == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (auto& o : Engine::Get().AllObjects())
        if (o->IsAlive() && o->tag_ == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

// A linear scan that returns the first match in the engine's object order, so with duplicate names
// the later ones are not reached. Inactive objects are skipped, and null means no match.
GameObject* GameObject::Find(const std::string& name) {
    for (auto& o : Engine::Get().AllObjects())
        if (o->IsAlive() && o->name_ == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

} // namespace drift
