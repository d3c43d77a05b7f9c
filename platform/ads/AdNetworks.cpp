/*
 * Turns advert formats and event kinds into words by using the enum's value as a table index.
 */
#include "platform/ads/AdNetworks.h"

namespace drift::platform {

const char* AdFormatName(AdFormat format) {
    constexpr const char* kNames[] = {"interstitial", "rewarded video",   "rewarded interstitial",
                                      "banner",       "medium rectangle", "app-open advert"};
    return kNames[static_cast<int>(format)];
}

const char* AdEventKindName(AdEvent::Kind kind) {
    // Follows the order of AdEvent::Kind: Displayed has the value 2 and gives "displayed".
    constexpr const char* kNames[] = {"loaded",  "load failed", "displayed",       "display failed",
                                      "clicked", "hidden",      "reward received", "revenue paid"};
    return kNames[static_cast<int>(kind)];
}

} // namespace drift::platform
