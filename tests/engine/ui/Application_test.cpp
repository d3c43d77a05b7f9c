// Only http and https addresses are opened; anything else is refused with a warning.
#include "engine/core/Log.h"
#include "engine/ui/Application.h"

#include <gtest/gtest.h>

using namespace drift;

namespace {

// Feeds a table of addresses to Application::OpenURL and checks its result, the warning on each
// refusal and the address remembered as last opened.
TEST(Application, OnlyHttpAndHttpsAddressesAreOpened) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.org/app?id=1", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"ftp://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--flag", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so a warning left by an earlier refusal cannot pass for this
        // one's.
        Log::ClearRecent();
        EXPECT_EQ(Application::OpenURL(c.url), c.opens) << c.url;
        if (!c.opens) {
            EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Refused")) << c.url;
        }
    }
    // The third row is the last that opens; the refusals after it leave this value alone, and its
    // capitals are kept.
    EXPECT_EQ(Application::lastOpenedURL(), "HTTPS://EXAMPLE.ORG");
}

} // namespace
