#pragma once
// Services made of scripted fakes, for tests: hand services() to the game's Install and script
// the answers through the typed fakes.
//
//   platform::FakeServices fakes;
//   fakes.ads().SetReady(platform::AdFormat::Rewarded, false);
//   fakes.network().reachable = false;
#include "platform/Services.h"
#include "platform/ads/FakeAdNetworks.h"
#include "platform/analytics/FakeAnalytics.h"
#include "platform/device/FakeDevice.h"
#include "platform/gameservices/FakeGameServices.h"
#include "platform/http/FakeHttpClient.h"
#include "platform/notifications/FakeNotifications.h"
#include "platform/remoteconfig/FakeRemoteConfig.h"
#include "platform/store/FakeStore.h"
#include "platform/video/FakeVideoPlayers.h"

#include <memory>

namespace drift::platform {

class FakeServices {
public:
    // Every slot a fake; the settings at their defaults.
    FakeServices();
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;

    Services& services() { return *services_; }
    MainThread& mainThread() { return *services_->mainThread; }

    FakeAdMediation& ads() { return Get<FakeAdMediation>(services_->ads); }
    FakeAppOpenAds& appOpenAds() { return Get<FakeAppOpenAds>(services_->appOpenAds); }
    FakeAnalytics& analytics() { return Get<FakeAnalytics>(services_->analytics); }
    FakeAttribution& attribution() { return Get<FakeAttribution>(services_->attribution); }
    FakeRemoteConfig& remoteConfig() { return Get<FakeRemoteConfig>(services_->remoteConfig); }
    FakeNotifications& notifications() { return Get<FakeNotifications>(services_->notifications); }
    FakeGameServices& gameServices() { return Get<FakeGameServices>(services_->gameServices); }
    FakeStore& store() { return Get<FakeStore>(services_->store); }
    FakeUrlOpener& urls() { return Get<FakeUrlOpener>(services_->urls); }
    FakeInstalledApps& installedApps() { return Get<FakeInstalledApps>(services_->installedApps); }
    FakeNetworkStatus& network() { return Get<FakeNetworkStatus>(services_->network); }
    FakeVideoPlayers& video() { return Get<FakeVideoPlayers>(services_->video); }
    FakeHttpClient& http() { return Get<FakeHttpClient>(services_->http); }

private:
    // A test may put a desktop implementation into a slot; asking for the fake is then a mistake.
    template <class Fake, class Slot> static Fake& Get(const std::unique_ptr<Slot>& slot) {
        auto* fake = dynamic_cast<Fake*>(slot.get());
        if (!fake) throw std::logic_error("FakeServices: that slot holds no fake");
        return *fake;
    }
    std::unique_ptr<Services> services_;
};

} // namespace drift::platform
