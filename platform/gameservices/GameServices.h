#pragma once
// The device's services the analytics platform depends on: asked once at start whether they are
// usable (and fixed where the platform can). The answer comes from a worker thread of the
// platform and is handed to the main thread.
#include "engine/core/Callback.h"
#include "engine/core/EnumNames.h"

namespace drift::platform {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

constexpr auto EnumNamesOf(DependencyStatus) {
    return EnumNameTable<DependencyStatus>(
        {{DependencyStatus::Available, "Available"},
         {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
         {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
         {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
         {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
         {DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdateRequired"},
         {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
         {DependencyStatus::UnavailableOther, "UnavailableOther"}});
}

class IGameServices {
public:
    virtual ~IGameServices() = default;
    // Throws when the check cannot even be asked for; otherwise `done` runs on the main thread.
    virtual void CheckAndFixDependencies(Callback<void(DependencyStatus)> done) = 0;
};

} // namespace drift::platform
