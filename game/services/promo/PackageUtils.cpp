/*
 * Asks the current context's installed-app service; without a context or service, the panel
 * filters no app out.
 */
#include "game/services/promo/PackageUtils.h"

#include "game/core/GameContext.h"
#include "platform/Services.h"

namespace PackageUtils {

bool CheckInstalled(const std::string& package) {
    GameContext* context = GameContext::Current();
    return context && context->services.installedApps &&
           context->services.installedApps->IsInstalled(package);
}

} // namespace PackageUtils
