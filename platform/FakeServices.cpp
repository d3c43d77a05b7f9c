/*
 * Fills the service slots with fakes, handing one shared mailbox to those that take one.
 */
#include "platform/FakeServices.h"

namespace drift::platform {

FakeServices::FakeServices() : services_(std::make_unique<Services>()) {
    Services& s = *services_;
    // The mailbox comes with the new Services object, so it exists before the first fake asks for
    // it. mainThread() returns this same object, so a test delivers the one the fakes were given.
    MainThread& mainThread = *s.mainThread;
    s.ads = std::make_unique<FakeAdMediation>(mainThread);
    s.appOpenAds = std::make_unique<FakeAppOpenAds>(mainThread);
    s.analytics = std::make_unique<FakeAnalytics>();
    s.attribution = std::make_unique<FakeAttribution>();
    s.remoteConfig = std::make_unique<FakeRemoteConfig>(mainThread);
    s.notifications = std::make_unique<FakeNotifications>();
    s.gameServices = std::make_unique<FakeGameServices>(mainThread);
    s.urls = std::make_unique<FakeUrlOpener>();
    s.store = std::make_unique<FakeStore>(mainThread);
    s.installedApps = std::make_unique<FakeInstalledApps>();
    s.network = std::make_unique<FakeNetworkStatus>();
    s.video = std::make_unique<FakeVideoPlayers>(mainThread);
    s.http = std::make_unique<FakeHttpClient>();
}

} // namespace drift::platform
