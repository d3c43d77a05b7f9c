#pragma once
// Whether another app is installed on the device: the installed-app service answers (on Android
// the package manager's launch intent for the package; on the desktop the "installed_apps"
// setting). False when it cannot tell.
#include <string>

namespace PackageUtils {

bool CheckInstalled(const std::string& package);

} // namespace PackageUtils
