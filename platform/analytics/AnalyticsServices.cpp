/*
 * Formats an analytics parameter as name=value text, whichever type its variant holds.
 */
#include "platform/analytics/AnalyticsServices.h"

#include <fmt/format.h>

namespace drift::platform {

std::string ToString(const AnalyticsParam& param) {
    return std::visit([&](const auto& v) { return fmt::format("{}={}", param.name, v); },
                      param.value);
}

} // namespace drift::platform
