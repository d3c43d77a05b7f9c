#pragma once
// The HTTP client the game talks to: GET (and POST, for uploads) of text or bytes, answered on
// the main thread at a known point of the frame.
//
// Rules every implementation keeps, because they live here and not in the implementations:
// - A completion never runs inside Get or Post; it runs in Poll, which the engine calls once a
//   frame (HttpSystem), after input and before physics.
// - A completion is a Callback bound to its owner (a scene object or a Lifetime); once the
//   owner is destroyed it is dropped and its transfer aborted.
// - Cancel drops a completion for good, even when its answer has already arrived.
// - Addresses are checked before anything is sent: https, or plain http to a loopback address
//   (127.0.0.0/8, ::1, "localhost") for tests; anything else is answered with Refused.
// - After Shutdown nothing more is delivered; requests made later are answered with Shutdown.
#include "engine/core/Callback.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace drift::platform {

enum class HttpError {
    None,           // an answer arrived; its status may still be anything
    InvalidRequest, // a header with a line break or a NUL, an address that does not parse
    Refused,        // an address other than https or loopback http
    Redirect,       // too many redirects, or one to a refused address or to another scheme
    Connect,        // the host could not be resolved or reached
    Tls,            // the certificate did not verify, or the TLS handshake failed
    Timeout,        // the connect or the total time limit passed
    TooLarge,       // the body was larger than the size limit
    Truncated,      // the connection closed before the announced body had arrived
    WrongContent,   // a 2xx answer whose Content-Type is not the one the request expects
    Network,        // any other transfer failure
    Shutdown,       // the client was shut down
};
const char* ToString(HttpError error);

struct HttpHeader {
    std::string name{};
    std::string value{};
};

struct HttpLimits {
    std::chrono::milliseconds connectTimeout{10'000};
    // From the request to the last byte, redirects included.
    std::chrono::milliseconds totalTimeout{30'000};
    std::size_t maxBytes = 8u << 20;
    int maxRedirects = 5;
};

struct HttpRequest {
    std::string url{};
    std::vector<HttpHeader> headers{}; // e.g. {"If-None-Match", etag}
    // The media type a 2xx answer must carry, compared without parameters and case: a full
    // type ("application/json") or a family ending in '/' ("image/"). Empty accepts anything.
    std::string expectType{};
    // Per-request limits; 0 keeps the client's.
    std::size_t maxBytes = 0;
    std::chrono::milliseconds totalTimeout{0};
    // POST only: the body and its Content-Type. POST answers are not redirected.
    std::string method = "GET";
    std::string body{};
    std::string contentType{};
};

struct HttpResponse {
    HttpError error = HttpError::None;
    // What went wrong, fit for the log (addresses without their query); empty on success.
    std::string message{};
    int status = 0;
    // In arrival order, names in lower case. Only the final answer's, after redirects.
    std::vector<HttpHeader> headers{};
    // The bytes as received: text when the server sent text, a picture or a video otherwise.
    std::string body{};
    // The address that answered, after redirects.
    std::string url{};

    bool ok() const { return error == HttpError::None && status >= 200 && status < 300; }
    bool notModified() const { return error == HttpError::None && status == 304; }
    // The first header of that name (any case), or null.
    const std::string* Header(std::string_view name) const;
};

class IHttpClient {
public:
    using RequestId = std::uint64_t;
    using Completion = Callback<void(const HttpResponse&)>;

    IHttpClient();
    virtual ~IHttpClient();
    IHttpClient(const IHttpClient&) = delete;
    IHttpClient& operator=(const IHttpClient&) = delete;

    // Main thread only. Returns an id for Cancel. The completion runs in a later Poll, unless
    // its owner is destroyed or the request cancelled first:
    //   http.Get({.url = address}, {*this, [this](const HttpResponse& r) { ... }});
    // A completion that is empty or whose owner is already gone sends nothing and returns 0.
    RequestId Get(HttpRequest request, Completion done);
    RequestId Post(HttpRequest request, Completion done);
    void Cancel(RequestId id);

    // Delivers the answers that arrived since the last call, oldest first, and aborts the
    // transfers whose owners are gone. The engine calls it once a frame.
    void Poll();

    // Drops every completion and stops the transfers; bounded in time. Idempotent.
    void Shutdown();
    bool isShutDown() const { return shutDown_; }

    // Requests whose completion has not run yet (nor been dropped).
    std::size_t pendingCount() const { return pending_.size(); }

    const HttpLimits& limits() const { return limits_; }
    void SetLimits(const HttpLimits& limits) { limits_ = limits; }

protected:
    struct Finished {
        RequestId id;
        HttpResponse response;
    };
    // The request as sent, its address and headers already checked, its size and time limits
    // filled in from the client's when it set none; `limits` gives the rest.
    virtual void Begin(RequestId id, const HttpRequest& request, const HttpLimits& limits) = 0;
    // Stops a transfer begun earlier; its answer, if already on its way, is ignored.
    virtual void Abort(RequestId id) = 0;
    // Moves the answers finished since the last call into out, in the order they finished.
    virtual void TakeFinished(std::vector<Finished>& out) = 0;
    // Stops every transfer; bounded in time.
    virtual void Stop() = 0;

private:
    RequestId Send(HttpRequest request, Completion done);
    HttpLimits limits_;
    std::unordered_map<RequestId, Completion> pending_;
    std::vector<Finished> answeredHere_; // refused before any transfer began
    std::vector<Finished> batch_;
    RequestId lastId_ = 0;
    bool polling_ = false;
    bool shutDown_ = false;
};

// The checks both a real transfer and a scripted answer go through once the answer is known:
// the size limit and the expected media type. Returns the response, turned into an error when
// a check fails.
HttpResponse CheckAnswer(const HttpRequest& request, HttpResponse response);
// True when a Content-Type header value is of the expected type (see HttpRequest::expectType).
bool MediaTypeMatches(std::string_view expect, std::string_view contentType);

} // namespace drift::platform
