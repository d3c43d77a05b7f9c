/*
 * Starts the attribution service, or does nothing when no GameContext is current.
 */
#include "game/services/AttributionManager.h"

#include "game/core/GameContext.h"
#include "platform/Services.h"

void AttributionManager::Start() {
    if (GameContext* context = GameContext::Current()) context->services.attribution->Start();
}
