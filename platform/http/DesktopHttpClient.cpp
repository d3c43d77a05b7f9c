// The desktop HTTP client from the service settings: libcurl with the system's certificates,
// or those of "http_ca_file", and the time limits of "http_connect_timeout" and "http_timeout".
#include "engine/core/Log.h"
#include "platform/DesktopServices.h"
#include "platform/http/CurlHttpClient.h"

#include <chrono>
#include <cmath>

namespace drift::platform {
namespace {

// Seconds from a setting; a value that is not a positive number of at most a day keeps the
// default, so a stray 0 cannot make every request time out at once.
std::chrono::milliseconds Seconds(const PlatformSettings& settings, const char* key,
                                  std::chrono::milliseconds fallback) {
    double seconds = settings.GetNumber(key);
    if (!(seconds > 0 && seconds <= 86400)) {
        Log::Warn("Setting {} must be more than 0 and at most 86400 seconds; {} s is used", key,
                  std::chrono::duration<double>(fallback).count());
        return fallback;
    }
    return std::chrono::milliseconds(static_cast<long long>(std::ceil(seconds * 1000)));
}

} // namespace

std::unique_ptr<IHttpClient> MakeDesktopHttpClient(const PlatformSettings& settings) {
    CurlHttpOptions options;
    options.caFile = settings.Get("http_ca_file");
    options.limits.connectTimeout =
        Seconds(settings, "http_connect_timeout", options.limits.connectTimeout);
    options.limits.totalTimeout = Seconds(settings, "http_timeout", options.limits.totalTimeout);
    return std::make_unique<CurlHttpClient>(std::move(options));
}

} // namespace drift::platform
