/*
 * Decides which addresses may be opened and how they appear in logs, using libcurl's own URL
 * parser. Parse produces an owned handle, from which ParseUrl takes scheme, host and the loopback
 * flag. CheckUrl judges those parts, and CheckRedirect adds the rule that a hop keeps its scheme.
 * Failures come back as a verdict with an error and a message, whose addresses go through
 * UrlForLog.
 */
#include "platform/http/UrlPolicy.h"

#include <curl/curl.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fmt/format.h>
#include <memory>

namespace drift::platform {
namespace {

struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

UrlHandle Parse(std::string_view url) {
    UrlHandle h(curl_url());
    if (!h) return nullptr;
    // A NUL inside the text would cut what libcurl sees short of what was checked.
    if (url.find('\0') != std::string_view::npos) return nullptr;
    std::string text(url);
    // The flag lets schemes libcurl does not support parse as well, so CheckUrl can answer Refused
    // and name the scheme instead of calling the address malformed.
    if (curl_url_set(h.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return nullptr;
    return h;
}

std::string Part(CURLU* h, CURLUPart part) {
    char* value = nullptr;
    // A part the address lacks, such as a port, comes back as an empty string. The text belongs to
    // libcurl, hence the copy before curl_free.
    if (curl_url_get(h, part, &value, 0) != CURLUE_OK || !value) return {};
    std::string out(value);
    curl_free(value);
    return out;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

bool IsLoopbackHost(std::string_view host) {
    if (Lower(std::string(host)) == "localhost") return true;
    std::string text(host);
    // IPv6 hosts arrive in brackets, which inet_pton does not take: "[::1]" is compared as "::1".
    if (text.size() > 2 && text.front() == '[' && text.back() == ']') {
        in6_addr v6{};
        text = text.substr(1, text.size() - 2);
        return inet_pton(AF_INET6, text.c_str(), &v6) == 1 &&
               std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0;
    }
    // inet_pton takes only the four-part dotted decimal form; libcurl has already turned
    // shorthand such as "127.1" into it.
    in_addr v4{};
    return inet_pton(AF_INET, text.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127;
}

std::optional<UrlParts> ParseUrl(std::string_view url) {
    UrlHandle h = Parse(url);
    if (!h) return std::nullopt;
    UrlParts parts;
    parts.scheme = Lower(Part(h.get(), CURLUPART_SCHEME));
    parts.host = Part(h.get(), CURLUPART_HOST);
    parts.loopback = !parts.host.empty() && IsLoopbackHost(parts.host);
    return parts;
}

UrlVerdict CheckUrl(std::string_view url) {
    auto parts = ParseUrl(url);
    if (!parts)
        return {HttpError::InvalidRequest,
                fmt::format("not an absolute address: \"{}\"", UrlForLog(url))};
    if (parts->scheme == "https" && !parts->host.empty()) return {};
    if (parts->scheme == "http" && parts->loopback) return {};
    if (parts->scheme == "http")
        return {HttpError::Refused,
                fmt::format("plain http only to a loopback address: {}", UrlForLog(url))};
    return {HttpError::Refused, fmt::format("only https and loopback http are opened, not {}: {}",
                                            parts->scheme, UrlForLog(url))};
}

UrlVerdict CheckRedirect(std::string_view from, std::string_view to) {
    UrlVerdict verdict = CheckUrl(to);
    if (!verdict) {
        verdict.error = HttpError::Redirect;
        verdict.message = "redirect refused, " + verdict.message;
        return verdict;
    }
    auto a = ParseUrl(from), b = ParseUrl(to);
    if (!a || a->scheme != b->scheme)
        return {HttpError::Redirect, fmt::format("redirect refused, {} changes the scheme of {}",
                                                 UrlForLog(to), UrlForLog(from))};
    return {};
}

std::string UrlForLog(std::string_view url) {
    UrlHandle h = Parse(url);
    if (!h) {
        // Unparsed text is shown only up to its query and cut short.
        std::string_view head = url.substr(0, std::min(url.find_first_of("?#"), url.size()));
        std::string out;
        for (char c : head.substr(0, 80))
            out += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
        return out;
    }
    std::string port = Part(h.get(), CURLUPART_PORT);
    std::string host = Part(h.get(), CURLUPART_HOST);
    return fmt::format("{}://{}{}{}{}", Lower(Part(h.get(), CURLUPART_SCHEME)), host,
                       port.empty() ? "" : ":", port, Part(h.get(), CURLUPART_PATH));
}

} // namespace drift::platform
