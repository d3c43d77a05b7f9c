/*
 * Polls the HTTP client during the input step; installing again swaps the client inside the system
 * already in the engine instead of adding a second system.
 */
#include "platform/http/HttpSystem.h"

namespace drift::platform {

HttpSystem::HttpSystem(std::shared_ptr<IHttpClient> client) : client_(std::move(client)) {}

void HttpSystem::OnInput() {
    client_->Poll();
}

IHttpClient& HttpSystem::Install(Engine& engine, std::shared_ptr<IHttpClient> client) {
    if (auto* system = engine.GetSystem<HttpSystem>()) {
        system->client_ = std::move(client);
        return *system->client_;
    }
    return engine.AddSystem(std::make_unique<HttpSystem>(std::move(client)))->client();
}

} // namespace drift::platform
