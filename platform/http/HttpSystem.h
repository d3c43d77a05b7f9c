#pragma once
// Hands HTTP answers to the game once a frame, right after input: like touches they come from
// outside, and they reach game code at one known point, before physics and Update.
#include "engine/core/Engine.h"
#include "platform/http/HttpClient.h"

#include <memory>

namespace drift::platform {

class HttpSystem : public EngineSystem {
public:
    explicit HttpSystem(std::shared_ptr<IHttpClient> client);

    void OnInput() override;
    IHttpClient& client() { return *client_; }

    // Installs the system on the engine with this client (replacing the client of one already
    // installed) and returns the client.
    static IHttpClient& Install(Engine& engine, std::shared_ptr<IHttpClient> client);

private:
    std::shared_ptr<IHttpClient> client_;
};

} // namespace drift::platform
