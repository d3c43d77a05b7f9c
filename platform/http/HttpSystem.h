#pragma once
// Hands HTTP answers to the game once a frame, right after input: like every other outside
// answer they reach game code at one known point, before physics and Update. The game installs
// it with the client of its services (GameContext::Install).
#include "engine/core/Engine.h"
#include "platform/http/HttpClient.h"

namespace drift::platform {

class HttpSystem : public EngineSystem {
public:
    // The client is not owned and must outlive the engine, as the services do.
    explicit HttpSystem(IHttpClient& client) : client_(client) {}

    void OnInput() override { client_.Poll(); }

    static void Install(Engine& engine, IHttpClient& client) {
        engine.AddSystem(std::make_unique<HttpSystem>(client));
    }

private:
    IHttpClient& client_;
};

} // namespace drift::platform
