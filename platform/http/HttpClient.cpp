/*
 * Keeps the request rules shared by the transports and leaves the transfer itself to the virtual
 * Begin, Abort, TakeFinished and Stop. Send files the completion in pending_ under a new id, then
 * either queues a refusal in answeredHere_ or calls Begin. Poll gathers both kinds of answer into
 * batch_ and runs the matching completions. Presence in pending_ decides delivery: Cancel, a dead
 * owner and Shutdown each erase the entry, and an answer whose id is no longer there is skipped.
 */
#include "platform/http/HttpClient.h"

#include "engine/core/Log.h"
#include "platform/http/UrlPolicy.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace drift::platform {
namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values, so bytes above 127 go through unsigned
               // char first.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool HasControlBreak(std::string_view s) {
    // The length is given because the literal holds a NUL; measured as a C string, the set would
    // end before it.
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// A header that would end its line early and smuggle in another header (an ETag sent back by
// a hostile server, say) is refused instead of sent.
std::string HeaderRefusal(const std::vector<HttpHeader>& headers) {
    for (const auto& h : headers) {
        bool badName = h.name.empty() || h.name.find(':') != std::string::npos ||
                       std::any_of(h.name.begin(), h.name.end(),
                                   [](unsigned char c) { return c <= ' ' || c >= 0x7f; });
        if (badName || HasControlBreak(h.value))
            return "a request header with a line break, NUL or a malformed name is not sent";
    }
    return {};
}

} // namespace

const char* ToString(HttpError error) {
    switch (error) {
    case HttpError::None:
        return "none";
    case HttpError::InvalidRequest:
        return "invalid request";
    case HttpError::Refused:
        return "refused";
    case HttpError::Redirect:
        return "redirect";
    case HttpError::Connect:
        return "connect";
    case HttpError::Tls:
        return "tls";
    case HttpError::Timeout:
        return "timeout";
    case HttpError::TooLarge:
        return "too large";
    case HttpError::Truncated:
        return "truncated";
    case HttpError::WrongContent:
        return "wrong content";
    case HttpError::Network:
        return "network";
    case HttpError::Shutdown:
        return "shutdown";
    }
    return "unknown";
}

const std::string* HttpResponse::Header(std::string_view name) const {
    for (const auto& h : headers)
        if (EqualNoCase(h.name, name)) return &h.value;
    return nullptr;
}

// Parameters are cut at the first ';' before comparing. For the family "image/", the value
// "image/png; q=1" becomes "image/png", which is longer than the family and starts with it, so it
// matches; a bare "image/" does not.
bool MediaTypeMatches(std::string_view expect, std::string_view contentType) {
    if (expect.empty()) return true;
    std::string_view type = Trim(contentType.substr(0, contentType.find(';')));
    if (expect.back() == '/')
        return type.size() > expect.size() && EqualNoCase(type.substr(0, expect.size()), expect);
    return EqualNoCase(type, expect);
}

// An existing error passes through untouched. A body of exactly maxBytes is accepted, and a
// maxBytes of 0 means no limit here. The type is checked only for 2xx, so a 304 or an error page
// needs no matching Content-Type. A missing header counts as an empty type, which fails unless
// expectType is empty too.
HttpResponse CheckAnswer(const HttpRequest& request, HttpResponse response) {
    if (response.error != HttpError::None) return response;
    if (request.maxBytes && response.body.size() > request.maxBytes) {
        response.error = HttpError::TooLarge;
        response.message = fmt::format("body larger than {} bytes from {}", request.maxBytes,
                                       UrlForLog(response.url));
    } else if (response.status >= 200 && response.status < 300) {
        const std::string* type = response.Header("content-type");
        if (!MediaTypeMatches(request.expectType, type ? *type : "")) {
            response.error = HttpError::WrongContent;
            response.message = fmt::format("expected {} from {}, got \"{}\"", request.expectType,
                                           UrlForLog(response.url), type ? *type : "");
        }
    }
    // Only the body is dropped; status and headers stay readable beside the error.
    if (response.error != HttpError::None) response.body.clear();
    return response;
}

IHttpClient::IHttpClient() = default;
IHttpClient::~IHttpClient() = default;

IHttpClient::RequestId IHttpClient::Get(HttpRequest request, Completion done) {
    request.method = "GET";
    return Send(std::move(request), std::move(done));
}

IHttpClient::RequestId IHttpClient::Post(HttpRequest request, Completion done) {
    request.method = "POST";
    return Send(std::move(request), std::move(done));
}

IHttpClient::RequestId IHttpClient::Send(HttpRequest request, Completion done) {
    // Nobody could hear the answer, so nothing is sent.
    if (!done) return 0;
    // Counting up before use makes the first id 1, which leaves 0 free to mean that nothing was
    // sent.
    RequestId id = ++lastId_;
    pending_[id] = std::move(done);

    // A refusal takes the same road as a real answer: it waits in answeredHere_ for the next Poll,
    // so the caller has its id before the completion runs.
    auto refuse = [&](HttpError error, std::string message) {
        HttpResponse r;
        r.error = error;
        r.message = std::move(message);
        r.url = request.url;
        answeredHere_.push_back({id, std::move(r)});
        return id;
    };
    if (shutDown_) return refuse(HttpError::Shutdown, "the HTTP client is shut down");
    if (UrlVerdict v = CheckUrl(request.url); !v) return refuse(v.error, std::move(v.message));
    if (std::string why = HeaderRefusal(request.headers); !why.empty())
        return refuse(HttpError::InvalidRequest, std::move(why));
    if (HasControlBreak(request.contentType))
        return refuse(HttpError::InvalidRequest, "a Content-Type with a line break is not sent");

    // Filled in before Begin, so that CheckAnswer and the transport see the limits that really
    // apply instead of 0.
    if (!request.maxBytes) request.maxBytes = limits_.maxBytes;
    if (request.totalTimeout.count() <= 0) request.totalTimeout = limits_.totalTimeout;
    Begin(id, request, limits_);
    return id;
}

void IHttpClient::Cancel(RequestId id) {
    // Abort can also receive the id of a request refused in Send, which the transport never began,
    // so implementations must accept unknown ids.
    if (pending_.erase(id)) Abort(id);
}

void IHttpClient::Poll() {
    // A completion that calls Poll would otherwise clear batch_ while the loop below is still
    // walking it.
    if (polling_) return;
    polling_ = true;
    if (!shutDown_) {
        for (auto it = pending_.begin(); it != pending_.end();) {
            if (it->second.alive()) {
                ++it;
                continue;
            }
            Abort(it->first);
            it = pending_.erase(it);
        }
    }

    batch_.clear();
    // Swapping leaves answeredHere_ empty, so a request refused from inside a completion lands
    // there and waits for the next Poll instead of growing the batch being walked.
    std::swap(batch_, answeredHere_);
    if (!shutDown_) TakeFinished(batch_);
    for (auto& finished : batch_) {
        // Earlier completions of this batch may have cancelled this one, destroyed its owner
        // or shut the client down.
        auto it = pending_.find(finished.id);
        if (it == pending_.end()) continue;
        // The completion leaves the map before it runs: it may call Get, Cancel or Shutdown, which
        // change pending_ and could invalidate the iterator. It also makes cancelling its own id a
        // harmless no-op.
        Completion done = std::move(it->second);
        pending_.erase(it);
        if (!done) continue;
        try {
            done(finished.response);
        } catch (const std::exception& e) {
            Log::Error("HTTP completion for {} threw: {}", UrlForLog(finished.response.url),
                       e.what());
        } catch (...) {
            Log::Error("HTTP completion for {} threw", UrlForLog(finished.response.url));
        }
    }
    batch_.clear();
    polling_ = false;
}

// When a completion calls this, the rest of the batch finds pending_ empty and is skipped. batch_
// itself is left alone because Poll may be iterating it. The flag is set before Stop, so later
// requests are refused in Send and never reach Begin.
void IHttpClient::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    pending_.clear();
    answeredHere_.clear();
    Stop();
}

} // namespace drift::platform
