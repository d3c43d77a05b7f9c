#pragma once
// The base of the game's single-instance services. A kind declares where its instance comes
// from when the scenes hold none, and whether it survives scene loads:
//
//   class SoundManager : public Singleton<SoundManager> {
//   public:
//       static inline const SingletonAttribute singletonAttribute{"SoundManager", true};
//   };
//
// SoundManager::Instance() then finds the one in the loaded scenes, or builds it from the
// template "SoundManager". A copy created while another exists destroys itself.
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>

struct SingletonAttribute {
    SingletonAttribute(std::string name, bool isDontDestroy = false)
        : Name(std::move(name)), IsDontDestroy(isDontDestroy) {}
    const std::string Name;   // path of the template the instance is built from
    const bool IsDontDestroy; // the instance survives scene loads
};

template <class T> class Singleton : public drift::Behaviour {
public:
    static T* Instance();
    static bool Instantiated() { return _instantiated && _instance; }

    // The creation hook. Kinds that override it call this first and skip their own set-up
    // when isDestroy is set.
    void Awake() override;
    // Clears the resolved instance, so the next request resolves again. Kinds that override
    // it call this too.
    void OnDestroy() override { _instantiated = false; }

protected:
    // Runs at the end of the creation hook, also for a duplicate (isDestroy then set).
    virtual void OnAwake() {}
    virtual void Init() {}

    bool isDestroy = false;

private:
    static std::optional<SingletonAttribute> Attribute();
    static std::string KindName();
    static void SetInstance(T* instance) {
        _instance = instance;
        _instantiated = instance != nullptr;
    }
    static bool IsLiveCandidate(T* t) {
        return t->IsAlive() && !t->isDestroy && !t->gameObject().destroyRequested();
    }
    static void KeepAcrossLoads(T& instance) {
        drift::GameObject* root = &instance.gameObject();
        while (root->parent())
            root = root->parent();
        root->DontDestroyOnLoad();
    }

    static inline drift::Ref<T> _instance;
    static inline bool _instantiated = false;
    static inline bool _warnedMissing = false;
};

template <class T> std::optional<SingletonAttribute> Singleton<T>::Attribute() {
    if constexpr (requires { T::singletonAttribute; })
        return T::singletonAttribute;
    else
        return std::nullopt;
}

template <class T> std::string Singleton<T>::KindName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
    std::string full =
        status == 0 && name ? std::string(name.get()) : std::string(typeid(T).name());
    const std::size_t colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

template <class T> T* Singleton<T>::Instance() {
    if (_instantiated && _instance) return _instance.get();
    _instantiated = false;
    if (!drift::Engine::Exists()) return nullptr;
    const std::optional<SingletonAttribute> attribute = Attribute();

    std::vector<T*> found;
    for (T* t : drift::FindObjectsOfType<T>())
        if (IsLiveCandidate(t)) found.push_back(t);
    if (!found.empty()) {
        T* instance = found.front();
        for (std::size_t i = 1; i < found.size(); ++i) {
            found[i]->isDestroy = true;
            drift::Object::Destroy(&found[i]->gameObject());
        }
        if (attribute && attribute->IsDontDestroy) KeepAcrossLoads(*instance);
        SetInstance(instance);
        return instance;
    }

    if (!attribute || attribute->Name.empty()) return nullptr;
    if (!drift::Templates::Has(attribute->Name)) {
        // Asked for on every button press and sound: say it once.
        if (_warnedMissing) return nullptr;
        _warnedMissing = true;
        drift::Log::Warn("No {} in the scenes and no template \"{}\" to build one", KindName(),
                         attribute->Name);
        return nullptr;
    }
    drift::GameObject* object = drift::Templates::Instantiate(attribute->Name);
    T* instance = object ? object->GetComponentInChildren<T>(true) : nullptr;
    if (!instance) {
        if (object) {
            drift::Log::Warn("Template \"{}\" holds no {}", attribute->Name, KindName());
            drift::Object::Destroy(object);
        }
        return nullptr;
    }
    object->SetName(KindName());
    if (attribute->IsDontDestroy) KeepAcrossLoads(*instance);
    SetInstance(instance);
    return instance;
}

template <class T> void Singleton<T>::Awake() {
    isDestroy = false;
    // A copy is a duplicate when another live one came first: with two copies in one scene,
    // both see each other, and only the later one may go.
    T* self = static_cast<T*>(this);
    bool duplicate = false;
    if (_instantiated && _instance && _instance.get() != self) {
        duplicate = true;
    } else {
        for (T* t : drift::FindObjectsOfType<T>(true)) {
            if (t == self) break;
            if (IsLiveCandidate(t)) {
                duplicate = true;
                break;
            }
        }
    }
    if (duplicate) {
        isDestroy = true;
        drift::Object::Destroy(&gameObject());
    }
    OnAwake();
}
