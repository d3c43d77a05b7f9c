#pragma once
// Which addresses the HTTP client opens: https anywhere, plain http only to this machine's
// loopback (127.0.0.0/8, ::1, "localhost"), which the tests' servers listen on. Addresses are
// parsed by libcurl's own URL parser, so what is checked is what the transfer would use.
#include "platform/http/HttpClient.h"

#include <optional>
#include <string>
#include <string_view>

namespace drift::platform {

struct UrlParts {
    std::string scheme; // lower case
    std::string host;   // as libcurl reads it; IPv6 in brackets
    bool loopback = false;
};

// Empty when the address does not parse as an absolute URL.
std::optional<UrlParts> ParseUrl(std::string_view url);
bool IsLoopbackHost(std::string_view host);

struct UrlVerdict {
    HttpError error = HttpError::None; // None, InvalidRequest or Refused
    std::string message;
    explicit operator bool() const { return error == HttpError::None; }
};

// May the client open this address?
UrlVerdict CheckUrl(std::string_view url);
// May a redirect from `from` lead to `to` (absolute)? Only to an address CheckUrl allows and of
// the same scheme: never https to http, never to file: or anything else.
UrlVerdict CheckRedirect(std::string_view from, std::string_view to);

// The address without user info, query and fragment, for messages: queries may carry keys.
std::string UrlForLog(std::string_view url);

} // namespace drift::platform
