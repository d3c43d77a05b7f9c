#pragma once
// What the installed game shares with all of its parts: the outside services it was given and
// the game events. It lives as long as the engine it is installed in (as one of the engine's
// systems) and delivers the services' answers once a frame, right after input, before physics
// and Update: so an advert payout or a worker thread's result reaches game code on the main
// thread at a known point of the frame.
//
// Game code reaches a service through GameContext::Current()->services (or through AdManager,
// AppOpenAdManager, Analytics and TavrelRemoteConfig, which read it); nothing keeps a static
// pointer of its own.
#include "engine/core/Engine.h"
#include "game/core/GameEvents.h"

#include <memory>

namespace drift::platform {
struct Services;
}
class AppOpenAdManager;
class AdvertPause;

class GameContext : public drift::EngineSystem {
public:
    explicit GameContext(drift::platform::Services& services);
    ~GameContext() override;

    // Adds the context to the engine; the services must outlive the engine. Throws
    // std::logic_error when a service slot is empty.
    static GameContext& Install(drift::Engine& engine, drift::platform::Services& services);
    // The running engine's context; none when no engine runs or none was installed.
    static GameContext* Current();

    drift::platform::Services& services;
    GameEvents events;
    // The app-open advert manager of this run.
    AppOpenAdManager& appOpenAds() { return *appOpenAds_; }
    // Pauses the game under full-screen adverts.
    AdvertPause& advertPause() { return *advertPause_; }

    void OnInput() override;

private:
    std::unique_ptr<AppOpenAdManager> appOpenAds_;
    std::unique_ptr<AdvertPause> advertPause_;
};
