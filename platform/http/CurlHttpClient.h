#pragma once
// The desktop HTTP client: libcurl on one worker thread driving a curl multi handle.
//
// The main thread only hands requests over and collects answers under a short lock; every
// transfer runs on the worker. TLS certificates and host names are always verified. Redirects
// are followed here rather than by libcurl, so that every hop passes the same address check
// and keeps the first address's scheme. The size limit is enforced while the body arrives:
// the transfer stops at the first byte past it.
#include "platform/http/HttpClient.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace drift::platform {

struct CurlHttpOptions {
    HttpLimits limits;
    // A PEM file of trusted certificates; empty trusts the system's store.
    std::string caFile;
    // How long Shutdown waits for the worker; past it the worker is left to finish alone
    // (a name lookup libcurl cannot interrupt may hold it) and a warning is logged.
    std::chrono::milliseconds shutdownWait{2'000};
    // Connections open at once; further requests wait for one.
    int maxConnections = 4;
    std::string userAgent = "Drift";
};

class CurlHttpClient final : public IHttpClient {
public:
    explicit CurlHttpClient(CurlHttpOptions options = {});
    ~CurlHttpClient() override;

protected:
    void Begin(RequestId id, const HttpRequest& request, const HttpLimits& limits) override;
    void Abort(RequestId id) override;
    void TakeFinished(std::vector<Finished>& out) override;
    void Stop() override;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

} // namespace drift::platform
