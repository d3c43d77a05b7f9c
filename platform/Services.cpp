/*
 * Looks for services that were never filled in, by walking a table of the struct's pointers and
 * throwing at the first null one.
 */
#include "platform/Services.h"

#include <stdexcept>
#include <string>

namespace drift::platform {

void Services::CheckComplete() const {
    // A service added to the struct needs a row here, or CheckComplete passes without it; the
    // rows' order decides which missing one is named.
    const std::pair<const void*, const char*> slots[] = {
        {mainThread.get(), "mainThread"},
        {ads.get(), "ads"},
        {appOpenAds.get(), "appOpenAds"},
        {analytics.get(), "analytics"},
        {attribution.get(), "attribution"},
        {remoteConfig.get(), "remoteConfig"},
        {notifications.get(), "notifications"},
        {gameServices.get(), "gameServices"},
        {urls.get(), "urls"},
        {store.get(), "store"},
        {installedApps.get(), "installedApps"},
        {network.get(), "network"},
        {video.get(), "video"},
        {http.get(), "http"},
    };
    for (const auto& [service, name] : slots)
        if (!service) throw std::logic_error(std::string("Services: no ") + name + " service");
}

} // namespace drift::platform
