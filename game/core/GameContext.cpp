#include "game/core/GameContext.h"

#include "game/ads/AdvertPause.h"
#include "game/ads/AppOpenAdManager.h"
#include "platform/Services.h"
#include "platform/http/HttpSystem.h"

GameContext::GameContext(drift::platform::Services& s)
    : services(s), appOpenAds_(std::make_unique<AppOpenAdManager>(*s.appOpenAds)),
      advertPause_(std::make_unique<AdvertPause>()) {}

GameContext::~GameContext() {
    // Answers still waiting were meant for this run's objects, which are gone.
    services.mainThread->Clear();
}

GameContext& GameContext::Install(drift::Engine& engine, drift::platform::Services& services) {
    services.CheckComplete();
    GameContext& context = *engine.AddSystem(std::make_unique<GameContext>(services));
    // HTTP answers come right after the mailbox's, at the same point of the frame.
    drift::platform::HttpSystem::Install(engine, *services.http);
    return context;
}

GameContext* GameContext::Current() {
    return drift::Engine::Exists() ? drift::Engine::Get().GetSystem<GameContext>() : nullptr;
}

void GameContext::OnInput() {
    services.mainThread->Deliver(drift::Time::unscaledTime());
}

GameEvents* GameEvents::Current() {
    GameContext* context = GameContext::Current();
    return context ? &context->events : nullptr;
}
