/*
 * Runs an HTTP or HTTPS server on a free local port and answers each path with a chosen good or
 * bad behaviour, so client code can be tested against slow, huge, cut-off or redirecting replies.
 * Tests register routes by path. Handle, on the server's own threads, records the request, copies
 * the matching route and passes it to the Answer overload for its type. One mutex guards the
 * routes, the request log and the byte counts, which tests read back or wait on. Destruction
 * raises a stop flag that long answers poll, then stops the server and joins its thread.
 */
#include "support/LoopbackServer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <variant>

namespace drift::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Without trickle the client gets nothing until the duration is over; with it, headers come at
// once and the body drips.
struct StallRoute {
    std::chrono::milliseconds duration;
    bool trickle;
};
// When announced, the size goes out as the content length; otherwise the body is chunked and the
// client learns its size only by reading.
struct OversizedRoute {
    std::size_t bytes;
    bool announced;
};
// The announced length should exceed the body's size, for example 100 for a 5-byte body, or the
// client has nothing missing to notice.
struct TruncatedRoute {
    std::string body;
    std::size_t announced;
};
struct RedirectRoute {
    std::string location;
    int status;
};
// The index is the number of earlier requests for the same path, so the first call gets 0.
struct ScriptedRoute {
    std::function<Reply(const RecordedRequest&, int index)> answer;
};
using Route =
    std::variant<Reply, StallRoute, OversizedRoute, TruncatedRoute, RedirectRoute, ScriptedRoute>;

std::string Lower(std::string s) {
    // tolower is undefined for negative values, hence the unsigned char parameter.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// A self-signed certificate that is its own authority, so a client can be told to trust it.
struct Certificate {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    std::string pem;

    explicit Certificate(const std::string& names) {
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        if (!key || !cert) throw std::runtime_error("LoopbackServer: no key or certificate");
        // The field counts from zero, so 2 means X.509 version 3, which extensions require.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), static_cast<long>(std::time(nullptr)));
        // Valid from an hour ago until a day from now, so a small clock difference does not make
        // it "not yet valid".
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("Drift test server"), -1,
                                   -1, 0);
        // Issuer equals subject, which together with signing by its own key makes the certificate
        // self-signed.
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        const std::pair<int, std::string> extensions[] = {
            {NID_basic_constraints, "critical,CA:TRUE"},
            {NID_key_usage, "critical,digitalSignature,keyCertSign"},
            {NID_ext_key_usage, "serverAuth"},
            {NID_subject_alt_name, names},
        };
        for (const auto& [nid, value] : extensions) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
            if (!ext) throw std::runtime_error("LoopbackServer: bad certificate names " + names);
            X509_add_ext(cert, ext, -1);
            // X509_add_ext stores a copy, so the extension made here must still be freed.
            X509_EXTENSION_free(ext);
        }
        if (!X509_sign(cert, key, EVP_sha256()))
            throw std::runtime_error("LoopbackServer: could not sign the certificate");
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(bio, cert);
        char* data = nullptr;
        long size = BIO_get_mem_data(bio, &data);
        // The memory belongs to the BIO, so the text is copied out before the BIO is freed.
        pem.assign(data, static_cast<std::size_t>(size));
        BIO_free(bio);
    }
    // The certificate holds its own reference to the key, so both handles are released here.
    // Instances own raw handles and are to be held by pointer, not copied.
    ~Certificate() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

} // namespace

// Handle stores names in lower case and this comparison is exact, so ask for "content-type", not
// "Content-Type". The first match wins; an absent header gives an empty string.
std::string RecordedRequest::Header(std::string_view name) const {
    for (const auto& [n, v] : headers)
        if (n == name) return v;
    return {};
}

struct LoopbackServer::Impl {
    LoopbackServerOptions options;
    std::unique_ptr<Certificate> certificate;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    // Atomic because handler threads poll it without taking the mutex.
    std::atomic<bool> stopping{false};

    // Guards routes, requests and bytesSent. It is mutable so that the const query methods can
    // lock it.
    mutable std::mutex mutex;
    mutable std::condition_variable requested;
    std::map<std::string, Route, std::less<>> routes;
    std::vector<RecordedRequest> requests;
    // std::less<> lets BytesSent look up a string_view without building a string.
    std::map<std::string, std::size_t, std::less<>> bytesSent;

    // Sleeps up to `d` in short naps; false once the server is stopping.
    bool Nap(std::chrono::milliseconds d) const {
        auto until = Clock::now() + d;
        while (Clock::now() < until) {
            if (stopping) return false;
            // Naps last at most 10 ms, so a long delay notices a stop quickly instead of holding
            // up the destructor's join.
            std::this_thread::sleep_for(std::min<Clock::duration>(10ms, until - Clock::now()));
        }
        return !stopping;
    }

    void Handle(const httplib::Request& req, httplib::Response& res) {
        Route route;
        bool found = false;
        RecordedRequest recorded;
        int index = 0;
        {
            std::lock_guard lock(mutex);
            RecordedRequest r{req.method, req.path, {}, req.body};
            for (const auto& [name, value] : req.headers)
                r.headers.emplace_back(Lower(name), value);
            recorded = r;
            // Counted before this request is added, so the index covers earlier ones only.
            index = static_cast<int>(std::count_if(
                requests.begin(), requests.end(), [&](const auto& q) { return q.path == r.path; }));
            requests.push_back(std::move(r));
            requested.notify_all();
            // The request is already logged at this point, so refused ones still show up in the
            // counts. With a limit of 3, the fourth request gets 503.
            if (static_cast<int>(requests.size()) > options.maxRequests) {
                res.status = 503;
                return;
            }
            if (auto it = routes.find(req.path); it != routes.end()) {
                // A copy, so the lock can be dropped before answering. Delays then do not block
                // other requests, and a scripted answer may call Requests or Serve without
                // deadlocking.
                route = it->second;
                found = true;
            }
        }
        if (!found) {
            res.status = 404;
            res.set_content("no such route", "text/plain");
            return;
        }
        // Scripted routes are handled apart from the visit below because they need the recorded
        // request and its index. The Reply they return goes through the ordinary Reply overload,
        // with its delay and ETag handling.
        if (auto* scripted = std::get_if<ScriptedRoute>(&route)) {
            Answer(req, res, scripted->answer(recorded, index));
            return;
        }
        std::visit([&](auto& r) { Answer(req, res, r); }, route);
    }

    // Exists only so that std::visit has an overload for each alternative; Handle has already
    // dealt with scripted routes.
    void Answer(const httplib::Request&, httplib::Response&, const ScriptedRoute&) {}

    void Answer(const httplib::Request& req, httplib::Response& res, const Reply& r) {
        if (r.delay.count() > 0 && !Nap(r.delay)) return;
        res.status = r.status;
        for (const auto& [name, value] : r.headers)
            res.set_header(name, value);
        if (!r.etag.empty()) {
            res.set_header("ETag", r.etag);
            // The tag is set before this test, so the 304 carries it too, without a body. The
            // match is exact: a list of tags or "*" in the request gets the full reply.
            if (req.get_header_value("If-None-Match") == r.etag) {
                res.status = 304;
                return;
            }
        }
        res.set_content(r.body, r.contentType);
    }

    void Answer(const httplib::Request&, httplib::Response& res, const StallRoute& r) {
        if (!r.trickle) {
            Nap(r.duration);
            res.set_content("late", "text/plain");
            return;
        }
        // The provider runs after this method has returned and the route copy is gone, so it
        // captures the end time by value rather than the route.
        auto end = Clock::now() + r.duration;
        res.set_chunked_content_provider("application/json",
                                         [this, end](std::size_t, httplib::DataSink& sink) {
                                             if (Clock::now() >= end || !Nap(50ms)) {
                                                 sink.done();
                                                 return true;
                                             }
                                             // A blank is legal JSON whitespace, so the client
                                             // keeps receiving data without ever getting a value.
                                             // A 1 s trickle sends roughly 20 of them.
                                             return sink.write(" ", 1);
                                         });
    }

    void Answer(const httplib::Request& req, httplib::Response& res, const OversizedRoute& r) {
        // Static, so the providers can use it after this call returns and huge bodies need only
        // one 64 KiB block.
        static const std::string chunk(64 * 1024, 'x');
        auto provide = [this, total = r.bytes, path = req.path](std::size_t offset,
                                                                httplib::DataSink& sink) {
            if (stopping) return false;
            if (offset >= total) {
                sink.done();
                return true;
            }
            // The last piece is cut to fit: a total of 100000 goes out as 65536 and then 34464
            // bytes.
            std::size_t n = std::min(chunk.size(), total - offset);
            if (!sink.write(chunk.data(), n)) return false;
            std::lock_guard lock(mutex);
            // Counted only after a successful write, so the total shows how far the server got
            // before the client hung up. Data may still sit in socket buffers, so the client can
            // have read less.
            bytesSent[path] += n;
            return true;
        };
        if (r.announced)
            res.set_content_provider(
                r.bytes, "application/json",
                [provide](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    return provide(offset, sink);
                });
        else
            res.set_chunked_content_provider("application/json", provide);
    }

    void Answer(const httplib::Request&, httplib::Response& res, const TruncatedRoute& r) {
        // Returning false after the short body makes the server drop the connection.
        res.set_content_provider(
            r.announced, "application/json",
            [body = r.body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                if (offset == 0) sink.write(body.data(), body.size());
                return false;
            });
    }

    void Answer(const httplib::Request&, httplib::Response& res, const RedirectRoute& r) {
        res.status = r.status;
        res.set_header("Location", r.location);
    }

    // Replaces an earlier route for the same path. This works while the server is running; a
    // request already being answered keeps its own copy.
    void Add(std::string path, Route route) {
        std::lock_guard lock(mutex);
        routes[std::move(path)] = std::move(route);
    }
};

// The handler and the thread refer to Impl, which lives on the heap and stays put until the
// destructor has joined the thread.
LoopbackServer::LoopbackServer(LoopbackServerOptions options) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.options = std::move(options);
    if (m.options.tls) {
        m.certificate = std::make_unique<Certificate>(m.options.certificateNames);
        m.server = std::make_unique<httplib::SSLServer>(m.certificate->cert, m.certificate->key);
    } else {
        m.server = std::make_unique<httplib::Server>();
    }
    if (!m.server->is_valid()) throw std::runtime_error("LoopbackServer: server not valid");
    // One request per connection: a stop never waits on an idle keep-alive connection.
    m.server->set_keep_alive_max_count(1);
    m.server->set_keep_alive_timeout(1);
    m.server->set_read_timeout(2s);
    m.server->set_write_timeout(2s);
    auto handler = [&m](const httplib::Request& req, httplib::Response& res) {
        m.Handle(req, res);
    };
    // Every GET and POST path reaches Handle, which does the matching itself, so requests for
    // unknown paths are recorded too.
    m.server->Get(".*", handler);
    m.server->Post(".*", handler);
    // Binding happens here rather than on the thread, so the port is known and bind errors are
    // thrown to the test.
    m.port = m.server->bind_to_any_port("127.0.0.1");
    if (m.port <= 0) throw std::runtime_error("LoopbackServer: could not bind 127.0.0.1");
    m.thread = std::thread([&m] { m.server->listen_after_bind(); });
    auto until = Clock::now() + 5s;
    // Waits up to 5 s for the accept loop to report that it is running.
    while (!m.server->is_running() && Clock::now() < until)
        std::this_thread::sleep_for(1ms);
}

LoopbackServer::~LoopbackServer() {
    // Must come before stop and join, so that handlers in the middle of a delay give up early.
    impl_->stopping = true;
    impl_->server->stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

int LoopbackServer::port() const {
    return impl_->port;
}

std::string LoopbackServer::Url(std::string_view path) const {
    return UrlOn("127.0.0.1", path);
}

std::string LoopbackServer::UrlOn(std::string_view host, std::string_view path) const {
    return std::string(impl_->options.tls ? "https://" : "http://") + std::string(host) + ":" +
           std::to_string(impl_->port) + std::string(path);
}

const std::string& LoopbackServer::certificatePem() const {
    // The method returns a reference, so the case without TLS needs an empty string that outlives
    // the call.
    static const std::string none;
    return impl_->certificate ? impl_->certificate->pem : none;
}

void LoopbackServer::Serve(std::string path, Reply reply) {
    impl_->Add(std::move(path), std::move(reply));
}
void LoopbackServer::Stall(std::string path, std::chrono::milliseconds duration) {
    impl_->Add(std::move(path), StallRoute{duration, false});
}
void LoopbackServer::Trickle(std::string path, std::chrono::milliseconds duration) {
    impl_->Add(std::move(path), StallRoute{duration, true});
}
void LoopbackServer::Oversized(std::string path, std::size_t bytes, bool announced) {
    impl_->Add(std::move(path), OversizedRoute{bytes, announced});
}
void LoopbackServer::Truncated(std::string path, std::string body, std::size_t announced) {
    impl_->Add(std::move(path), TruncatedRoute{std::move(body), announced});
}
void LoopbackServer::Script(std::string path,
                            std::function<Reply(const RecordedRequest&, int index)> answer) {
    impl_->Add(std::move(path), ScriptedRoute{std::move(answer)});
}
void LoopbackServer::Redirect(std::string path, std::string location, int status) {
    impl_->Add(std::move(path), RedirectRoute{std::move(location), status});
}

// Returns a copy taken under the lock, so the caller can go through it while new requests arrive.
std::vector<RecordedRequest> LoopbackServer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

int LoopbackServer::RequestCount(std::string_view path) const {
    std::lock_guard lock(impl_->mutex);
    return static_cast<int>(std::count_if(impl_->requests.begin(), impl_->requests.end(),
                                          [&](const auto& r) { return r.path == path; }));
}

std::size_t LoopbackServer::BytesSent(std::string_view path) const {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->bytesSent.find(path);
    return it == impl_->bytesSent.end() ? 0 : it->second;
}

// Requests that came before the call count as well. The wait releases the mutex so Handle can
// record more, and on timeout the result is one final check of the count. A request counts once
// logged, which is before its answer is sent.
bool LoopbackServer::WaitForRequests(std::string_view path, int count,
                                     std::chrono::milliseconds timeout) const {
    std::unique_lock lock(impl_->mutex);
    return impl_->requested.wait_for(lock, timeout, [&] {
        return std::count_if(impl_->requests.begin(), impl_->requests.end(),
                             [&](const auto& r) { return r.path == path; }) >= count;
    });
}

} // namespace drift::test
