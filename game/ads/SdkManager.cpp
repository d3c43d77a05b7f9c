/*
 * Fills and empties the registry's slots as services come and go. Both calls use OnSlot to turn a
 * type into a reference to its slot, which a lambda then changes. The slots are plain pointers and
 * own nothing, so a service must unregister before it is destroyed.
 */
#include "game/ads/SdkManager.h"

SdkManager& SdkManager::Instance() {
    static SdkManager instance;
    return instance;
}

namespace {
// Runs `act` on the slot of that type; types without a slot do nothing.
template <class Act> void OnSlot(SdkManager& registry, ServiceType type, Act act) {
    switch (type) {
    case ServiceType::ADVERTISEMENT:
        return act(registry.AdsManager);
    case ServiceType::MORE_GAME:
        return act(registry.MoreGamesManager);
    case ServiceType::BUBBLE_ADVERTISEMENT:
        return act(registry.BubbleAdManager);
    default:
        return;
    }
}
} // namespace

void SdkManager::RegisterService(ServiceType serviceType, IQ5Service* service) {
    if (!service) return;
    OnSlot(*this, serviceType, [service](auto*& slot) {
        // The cast crosses from IQ5Service to the slot's unrelated interface, so it succeeds only
        // for an object deriving from both; otherwise it gives null and the slot stays empty.
        if (!slot) slot = dynamic_cast<std::remove_reference_t<decltype(*slot)>*>(service);
    });
}

void SdkManager::UnregisterService(ServiceType serviceType, IQ5Service* service) {
    if (!service) return;
    OnSlot(*this, serviceType, [service](auto*& slot) {
        if (slot && slot == dynamic_cast<std::remove_reference_t<decltype(*slot)>*>(service))
            slot = nullptr;
    });
}
