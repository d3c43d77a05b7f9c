/*
 * Checks a web address and passes it to the installed opener. OpenURL asks IsOpenableURL first,
 * then records the address and either calls the opener or, while none is set, just logs it and
 * reports success. Opener and last address share one static, built on first use.
 */
#include "engine/ui/Application.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>

namespace drift::Application {

namespace {
struct State {
    std::unique_ptr<UrlOpener> opener;
    std::string last;
};
State& S() {
    static State s;
    return s;
}
} // namespace

bool IsOpenableURL(const std::string& url) {
    std::string lower = url;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    bool scheme = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
    if (!scheme) return false;
    size_t host = lower.find("://") + 3;
    if (host >= lower.size()) return false;
    // Control characters or spaces would let an address smuggle something to the opener.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool OpenURL(const std::string& url) {
    if (!IsOpenableURL(url)) {
        Log::Warn("Refused to open \"{}\": only http and https addresses are opened", url);
        return false;
    }
    // Stored before the opener runs, so a failed open still replaces it, while a refused address
    // does not.
    S().last = url;
    if (!S().opener) {
        Log::Info("Open URL {}", url);
        return true;
    }
    bool ok = S().opener->Open(url);
    if (!ok) Log::Warn("Could not open {}", url);
    return ok;
}

void SetUrlOpener(std::unique_ptr<UrlOpener> opener) {
    S().opener = std::move(opener);
}
const std::string& lastOpenedURL() {
    return S().last;
}

} // namespace drift::Application
