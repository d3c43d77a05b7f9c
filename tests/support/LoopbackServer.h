#pragma once
// An HTTP (or HTTPS) server for tests, on 127.0.0.1 and a free port, with scripted routes:
// plain answers with ETag revalidation, and the hostile ones a client must survive (stalls,
// trickles, oversized and truncated bodies, redirects anywhere).
//
//   drift::test::LoopbackServer server;
//   server.Serve("/config", {.body = R"({"a":1})", .etag = "\"v1\""});
//   server.Stall("/slow", 5s);
//   client.Get(owner, {.url = server.Url("/config")}, ...);
//
// Every handler is bounded in time and gives up at once when the server stops, and the server
// answers 503 to everything past `maxRequests`, so a client stuck in a loop cannot keep a test
// running. Routes may be added while it runs.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace drift::test {

struct Reply {
    int status = 200;
    std::string body{};
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers{};
    // When set it is sent as the ETag, and a request whose If-None-Match equals it gets 304
    // with no body.
    std::string etag{};
    // Sent only after this long (bounded: given up when the server stops).
    std::chrono::milliseconds delay{0};
};

struct RecordedRequest {
    std::string method{};
    std::string path{};
    std::vector<std::pair<std::string, std::string>> headers{}; // names in lower case
    std::string body{};
    // The first header of that name (lower case), or empty.
    std::string Header(std::string_view name) const;
};

struct LoopbackServerOptions {
    bool tls = false;
    // With tls: the names the self-signed certificate is issued for ("IP:..." or "DNS:...").
    std::string certificateNames = "IP:127.0.0.1";
    int maxRequests = 500;
};

class LoopbackServer {
public:
    explicit LoopbackServer(LoopbackServerOptions options = {});
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const;
    // "http://127.0.0.1:PORT/path" (https with tls); another host name for the same server.
    std::string Url(std::string_view path) const;
    std::string UrlOn(std::string_view host, std::string_view path) const;
    // With tls: the server's certificate in PEM, to trust it explicitly.
    const std::string& certificatePem() const;

    void Serve(std::string path, Reply reply);
    // Accepts the request, then sends nothing at all for `duration`.
    void Stall(std::string path, std::chrono::milliseconds duration);
    // Sends the headers, then one byte of body every 50 ms for `duration`.
    void Trickle(std::string path, std::chrono::milliseconds duration);
    // A body of `bytes` bytes, announced by Content-Length up front or sent chunked.
    void Oversized(std::string path, std::size_t bytes, bool announced);
    // Announces `announced` bytes, sends `body` (shorter) and closes the connection.
    void Truncated(std::string path, std::string body, std::size_t announced);
    void Redirect(std::string path, std::string location, int status = 302);
    // Each request answered by `answer`, given the request and how many came to `path` before.
    void Script(std::string path, std::function<Reply(const RecordedRequest&, int index)> answer);

    std::vector<RecordedRequest> Requests() const;
    int RequestCount(std::string_view path) const;
    // Body bytes an Oversized route managed to send, over all its requests.
    std::size_t BytesSent(std::string_view path) const;
    // Waits (bounded) until `path` has been asked for at least `count` times.
    bool WaitForRequests(std::string_view path, int count,
                         std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace drift::test
