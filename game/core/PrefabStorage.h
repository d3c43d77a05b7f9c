#pragma once
// The hat templates of the character looks, one per scene.
#include "engine/core/Object.h"

#include <string>
#include <vector>

class PrefabStorage : public drift::Behaviour {
public:
    std::vector<std::string> Hats; // template paths, indexed by hat id
    std::string DefaultHat;        // used when no hat applies
    std::vector<std::string> skyboxes;

    // The registered one; otherwise the first in the loaded scenes (extra ones are destroyed).
    static PrefabStorage* Instance();

    void Awake() override;
    void OnDestroy() override;

private:
    static drift::Ref<PrefabStorage> instance_;
};
