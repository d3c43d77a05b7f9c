/*
 * Keeps one scene object reachable through a static reference, claimed on creation, released on
 * destruction and resolved by a scene search when empty.
 */
#include "game/core/PrefabStorage.h"

#include "engine/core/Log.h"

drift::Ref<PrefabStorage> PrefabStorage::instance_;

void PrefabStorage::Awake() {
    if (!instance_) instance_ = this;
}

void PrefabStorage::OnDestroy() {
    // Only the registered copy clears the reference, so destroying an extra one leaves it in
    // place.
    if (instance_.get() == this) instance_ = nullptr;
}

PrefabStorage* PrefabStorage::Instance() {
    if (instance_) return instance_.get();
    if (!drift::Engine::Exists()) return nullptr;
    std::vector<PrefabStorage*> found = drift::FindObjectsOfType<PrefabStorage>();
    if (found.empty()) return nullptr;
    for (std::size_t i = 1; i < found.size(); ++i) {
        drift::Log::Warn("There shouldn't be more than one PrefabStorage!");
        drift::Object::Destroy(&found[i]->gameObject());
    }
    instance_ = found.front();
    return found.front();
}
