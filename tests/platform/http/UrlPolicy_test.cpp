// Which addresses the HTTP client opens and which redirects it follows, as libcurl parses them.
#include "platform/http/UrlPolicy.h"

#include <gtest/gtest.h>

using namespace drift;
using namespace drift::platform;

namespace {

struct UrlCase {
    const char* url;
    HttpError expected;
};

TEST(UrlPolicy, HttpsAnywherePlainHttpOnlyToLoopback) {
    const UrlCase cases[] = {
        {"https://example.com/config", HttpError::None},
        {"HTTPS://Example.com", HttpError::None},
        {"http://127.0.0.1:8080/x", HttpError::None},
        {"http://127.5.6.7/", HttpError::None},
        {"http://localhost:1/", HttpError::None},
        {"http://LocalHost/", HttpError::None},
        {"http://[::1]:80/", HttpError::None},
        // libcurl reads this as 127.0.0.1, and so does the check.
        {"http://2130706433/", HttpError::None},
        {"http://example.com/", HttpError::Refused},
        {"http://127.0.0.1.example.com/", HttpError::Refused},
        {"http://localhost.example.com/", HttpError::Refused},
        {"http://10.0.0.1/", HttpError::Refused},
        {"http://[::ffff:127.0.0.1]/", HttpError::Refused},
        {"file:///etc/passwd", HttpError::Refused},
        {"ftp://example.com/a", HttpError::Refused},
        {"gopher://127.0.0.1/", HttpError::Refused},
        {"javascript:alert(1)", HttpError::InvalidRequest},
        {"example.com/config", HttpError::InvalidRequest},
        {"", HttpError::InvalidRequest},
    };
    for (const auto& c : cases) {
        UrlVerdict v = CheckUrl(c.url);
        EXPECT_EQ(v.error, c.expected) << c.url << ": " << v.message;
        EXPECT_EQ(v.message.empty(), c.expected == HttpError::None) << c.url;
    }
}

TEST(UrlPolicy, NulInsideAnAddressIsInvalid) {
    using namespace std::string_view_literals;
    EXPECT_EQ(CheckUrl("https://example.com\0.evil/"sv).error, HttpError::InvalidRequest);
}

TEST(UrlPolicy, RedirectsKeepTheSchemeAndThePolicy) {
    struct Case {
        const char* from;
        const char* to;
        bool followed;
    };
    const Case cases[] = {
        {"https://a.example/x", "https://b.example/y", true},
        {"http://127.0.0.1:9/x", "http://localhost:9/y", true},
        {"https://a.example/x", "http://a.example/x", false},
        {"http://127.0.0.1:9/x", "https://127.0.0.1:9/x", false},
        {"http://127.0.0.1:9/x", "http://example.com/", false},
        {"https://a.example/x", "file:///etc/passwd", false},
        {"https://a.example/x", "ftp://a.example/", false},
    };
    for (const auto& c : cases) {
        UrlVerdict v = CheckRedirect(c.from, c.to);
        EXPECT_EQ(static_cast<bool>(v), c.followed) << c.from << " -> " << c.to;
        if (!c.followed) {
            EXPECT_EQ(v.error, HttpError::Redirect) << c.to;
        }
    }
}

TEST(UrlPolicy, AddressesInMessagesLoseUserInfoQueryAndFragment) {
    EXPECT_EQ(UrlForLog("https://user:secret@example.com:8443/a/b?key=abc#frag"),
              "https://example.com:8443/a/b");
    EXPECT_EQ(UrlForLog("not an address?key=abc"), "not an address");
}

} // namespace
