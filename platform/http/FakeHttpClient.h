#pragma once
// The HTTP client of tests that need no server: answers scripted by address, delivered on the
// next frame or after a given number of frames, deterministically. It keeps every rule of
// IHttpClient (owners, cancel, address and header checks, size limit, expected type), because
// those live in the interface's base; only the transport is scripted.
//
//   game.fakes().http().Answer("https://config.example/v1", {.status = 200, .body = "{}"}, 3);
#include "platform/http/HttpClient.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace drift::platform {

class FakeHttpClient final : public IHttpClient {
public:
    using Responder = std::function<HttpResponse(const HttpRequest&)>;

    // Every later request to exactly this address is answered with `response` (its url filled
    // in when empty), delivered by the Poll `frames` polls after the next one. Addresses
    // without a script are answered with a Connect error.
    void Answer(std::string url, HttpResponse response, int frames = 0);
    void Answer(std::string url, Responder respond, int frames = 0);

    // The requests that reached the transport, in order (refused ones never do).
    const std::vector<HttpRequest>& requests() const { return requests_; }
    int RequestCount(const std::string& url) const;
    // Begun and neither answered nor aborted.
    std::size_t inFlight() const { return queued_.size(); }

protected:
    void Begin(RequestId id, const HttpRequest& request, const HttpLimits& limits) override;
    void Abort(RequestId id) override;
    void TakeFinished(std::vector<Finished>& out) override;
    void Stop() override { queued_.clear(); }

private:
    struct Script {
        Responder respond;
        int frames;
    };
    struct Queued {
        RequestId id;
        int framesLeft;
        HttpResponse response;
    };
    std::unordered_map<std::string, Script> scripts_;
    std::vector<HttpRequest> requests_;
    std::vector<Queued> queued_;
};

} // namespace drift::platform
