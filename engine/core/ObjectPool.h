#pragma once
// A pool of objects built from templates (Templates.h). Spawn reuses an object returned
// earlier, or builds a new one; Return deactivates an object and keeps it for the next Spawn
// of its template, so short-lived effects cost no allocation once the pool is warm.
//
// Pooled objects are children of the pool's object and live and die with it: a level's pool
// goes when the level is unloaded, with everything it handed out.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace drift {

class ObjectPool;

// Carried by every object a pool built: where it came from.
class PooledObject : public Component {
public:
    std::string templatePath;
    Ref<ObjectPool> pool;
    bool idle = false;
};

class ObjectPool : public Component {
public:
    // Idle objects kept per template; one returned beyond that is destroyed instead.
    int maxIdlePerTemplate = 16;

    // An active object of the template at the world position, or null (with an error) for an
    // unknown template.
    GameObject* Spawn(const std::string& templatePath, Vec3 position);

    // Deactivates the object and keeps it in the pool it came from. An object no pool built
    // is deactivated where it is, with a warning, and false is returned.
    static bool Return(GameObject& object);

    int IdleCount(const std::string& templatePath) const;
    // Objects this pool has built so far.
    int builtCount() const { return built_; }

private:
    bool Keep(GameObject& object, PooledObject& mark);

    std::unordered_map<std::string, std::vector<Ref<GameObject>>> idle_;
    int built_ = 0;
};

} // namespace drift
