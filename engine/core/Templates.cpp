/*
 * Keeps builders in a map by path and turns one into a game object on request, running the builder
 * between BeginBatch and EndBatch.
 */
#include "engine/core/Templates.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <map>

namespace drift::Templates {

namespace {
std::map<std::string, Builder>& Registry() {
    // Created on first use, so a Register call from another file's static initialiser finds it
    // ready.
    static std::map<std::string, Builder> registry;
    return registry;
}
} // namespace

void Register(const std::string& path, Builder build) { Registry()[path] = std::move(build); }
bool Has(const std::string& path) { return Registry().count(path) > 0; }
void Clear() { Registry().clear(); }

std::vector<std::string> Paths() {
    std::vector<std::string> out;
    for (auto& [path, _] : Registry()) out.push_back(path);
    return out;
}

GameObject* Instantiate(const std::string& path, GameObject* parent) {
    auto it = Registry().find(path);
    if (it == Registry().end()) {
        Log::Error("No template registered at '{}'", path);
        return nullptr;
    }
    auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    Engine& engine = Engine::Get();
    engine.BeginBatch();
    GameObject* root = GameObject::Create(name, parent);
    // A std::exception from the builder is caught here so that EndBatch still runs; the caller
    // then gets the root as far as it was built.
    try {
        it->second(*root);
    } catch (const std::exception& e) {
        Log::Error("Building template '{}' failed: {}", path, e.what());
    }
    engine.EndBatch();
    return root;
}

} // namespace drift::Templates
