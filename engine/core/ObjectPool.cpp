/*
 * Hands out scene objects per template path and takes them back, so one object can serve many
 * spawns. The PooledObject mark leads a returned object to the pool that built it, and its idle
 * flag must change in step with the object's place in idle_.
 */
#include "engine/core/ObjectPool.h"

#include "engine/core/Log.h"
#include "engine/core/Templates.h"

namespace drift {

GameObject* ObjectPool::Spawn(const std::string& templatePath, Vec3 position) {
    auto& idle = idle_[templatePath];
    while (!idle.empty()) {
        GameObject* object = idle.back().get();
        idle.pop_back();
        if (!object || object->destroyRequested()) continue;
        auto* mark = object->GetComponent<PooledObject>();
        if (!mark) continue;
        // Keep ignores an object still marked idle, so without this line its next Return would
        // leave it active and unlisted.
        mark->idle = false;
        if (object->parent() != &gameObject()) object->SetParent(&gameObject(), false);
        object->transform().SetPosition(position);
        object->SetActive(true);
        return object;
    }
    GameObject* object = Templates::Instantiate(templatePath, &gameObject());
    if (!object) return nullptr;
    ++built_;
    auto* mark = object->AddComponent<PooledObject>();
    mark->templatePath = templatePath;
    mark->pool = this;
    object->transform().SetPosition(position);
    return object;
}

bool ObjectPool::Return(GameObject& object) {
    auto* mark = object.GetComponent<PooledObject>();
    ObjectPool* pool = mark ? mark->pool.get() : nullptr;
    if (!pool) {
        Log::Warn("'{}' came from no object pool; it is switched off where it is", object.name());
        object.SetActive(false);
        return false;
    }
    return pool->Keep(object, *mark);
}

bool ObjectPool::Keep(GameObject& object, PooledObject& mark) {
    // A second Return of the same object must not list it twice, or two Spawn calls would hand out
    // one object.
    if (mark.idle || object.destroyRequested()) return true;
    mark.idle = true;
    object.SetActive(false);
    if (object.parent() != &gameObject()) object.SetParent(&gameObject(), false);
    auto& idle = idle_[mark.templatePath];
    // With the default of 16, a 17th entry is refused and its object destroyed.
    if (static_cast<int>(idle.size()) >= maxIdlePerTemplate) {
        Object::Destroy(&object);
        return true;
    }
    idle.emplace_back(&object);
    return true;
}

int ObjectPool::IdleCount(const std::string& templatePath) const {
    auto it = idle_.find(templatePath);
    if (it == idle_.end()) return 0;
    int n = 0;
    for (const auto& ref : it->second)
        n += ref && !ref->destroyRequested();
    return n;
}

} // namespace drift
