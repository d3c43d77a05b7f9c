// The libcurl client against a real server on loopback: answers with their headers and ETag
// revalidation, every hostile answer refused with a clear error while the frames go on, TLS
// verification, owners and shutdown with transfers in flight.
#include "platform/http/CurlHttpClient.h"
#include "platform/http/HttpSystem.h"
#include "support/LoopbackServer.h"

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include <unistd.h>

using namespace drift;
using namespace drift::platform;
using namespace std::chrono_literals;
using drift::test::LoopbackServer;
using drift::test::LoopbackServerOptions;
using drift::test::Reply;

namespace {

// Runs the libcurl client against LoopbackServer instances and checks what its completions
// receive. A test scripts the server's routes, sends a request through Fetch or directly through
// the client, then steps frames, because answers are handed over only while the engine steps.
// Every wait on frames goes through StepWhile, so a lost answer becomes a failed assertion and not
// a hang. The TLS test builds a separate fixture and server for each case, since the certificates
// are fixed when they are constructed.
class Owner : public Behaviour {};

// An engine with the libcurl client installed, and a helper that steps frames (a little real
// time apart) until an answer arrives, bounded in frames and time.
class CurlFixture {
public:
    explicit CurlFixture(CurlHttpOptions options = {}) {
        // A limit equal to the default counts as not set and becomes 5 s. That is shorter than
        // StepWhile's bounds, so a stuck transfer reports its own timeout before the wait gives
        // up.
        if (options.limits.totalTimeout == HttpLimits{}.totalTimeout)
            options.limits.totalTimeout = 5s;
        // These two replace whatever the caller passed, because the tests rely on them: 64 * 1024
        // is the 65536 expected in the size message, and 3 redirects give the 4 requests counted
        // for /loop.
        options.limits.maxBytes = 64 * 1024;
        options.limits.maxRedirects = 3;
        http = std::make_unique<CurlHttpClient>(options);
        HttpSystem::Install(engine, *http);
        owner = GameObject::Create("owner")->AddComponent<Owner>();
        engine.StepFrames(1);
    }

    struct Answer {
        HttpResponse response;
        int frames; // stepped between the request and its answer
    };
    // Empty means that no answer came within StepWhile's bounds. A failed transfer still gives an
    // Answer with the error inside, so callers check the optional first and the error after it.
    // The owner must still be alive, as the completion is tied to it.
    std::optional<Answer> Fetch(HttpRequest request) {
        std::optional<HttpResponse> got;
        http->Get(std::move(request), {*owner, [&](const HttpResponse& r) { got = r; }});
        int frames = 0;
        if (!StepWhile([&] { return !got; }, frames)) return std::nullopt;
        return Answer{*got, frames};
    }
    // Steps frames while `busy` holds; false when 10 s or 3000 frames passed first.
    bool StepWhile(const std::function<bool()>& busy, int& frames) {
        // Whichever bound is met first ends the wait. With 2 ms of sleep per frame, 3000 frames
        // take at least 6 s, still longer than the fixture's 5 s limit.
        auto until = std::chrono::steady_clock::now() + 10s;
        while (busy()) {
            // The count starts from the value the caller passed in, so a reused counter shortens
            // the next wait.
            if (frames >= 3000 || std::chrono::steady_clock::now() > until) return false;
            engine.StepFrames(1);
            ++frames;
            // Gives the transfer and the server real time; without it the 3000 frames could be
            // used up before a loopback answer arrives.
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    // Before the engine, which hands it answers until its end.
    std::unique_ptr<CurlHttpClient> http;
    Engine engine;
    // Not owned here. It must not be used once its game object has been destroyed.
    Owner* owner = nullptr;
};

// The server is a member and the fixture a base, so the server is destroyed first, while the
// client and the engine still exist.
class CurlHttp : public ::testing::Test, public CurlFixture {
protected:
    LoopbackServer server;
};

TEST_F(CurlHttp, AnswersWithHeadersAndRevalidatesByETag) {
    server.Serve("/config", Reply{.body = R"({"config_show_ads_inter":true})",
                                  .headers = {{"X-Served-By", "loopback"}},
                                  .etag = "\"v1\""});
    server.Redirect("/moved", "/config", 301);

    auto first = Fetch({.url = server.Url("/moved"), .expectType = "application/json"});
    ASSERT_TRUE(first);
    const HttpResponse& r = first->response;
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, R"({"config_show_ads_inter":true})");
    EXPECT_EQ(r.url, server.Url("/config")) << "the same-scheme redirect was followed";
    // Header names match in any case: the tag is found as ETag and etag, and X-Served-By also in
    // lower case.
    ASSERT_TRUE(r.Header("ETag"));
    EXPECT_EQ(*r.Header("etag"), "\"v1\"");
    ASSERT_TRUE(r.Header("x-served-by"));
    EXPECT_EQ(*r.Header("X-Served-By"), "loopback");

    // The tag goes back with its quotes, which are part of its value. The 304 has to count as
    // notModified() even though the request names an expected type.
    auto second = Fetch({.url = server.Url("/config"),
                         .headers = {{"If-None-Match", *r.Header("etag")}},
                         .expectType = "application/json"});
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->response.notModified()) << second->response.message;
    EXPECT_TRUE(second->response.body.empty());
    EXPECT_EQ(server.Requests().back().Header("if-none-match"), "\"v1\"");
}

TEST_F(CurlHttp, PostsABodyWithItsType) {
    server.Serve("/v1/logs", Reply{.body = "{}"});
    std::optional<HttpResponse> got;
    http->Post({.url = server.Url("/v1/logs"),
                .body = R"({"resourceLogs":[]})",
                .contentType = "application/json"},
               {*owner, [&](const HttpResponse& r) { got = r; }});
    int frames = 0;
    // Fetch sends only GET requests, so the POST is stepped by hand.
    ASSERT_TRUE(StepWhile([&] { return !got; }, frames));
    EXPECT_TRUE(got->ok()) << got->message;
    auto sent = server.Requests().back();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.body, R"({"resourceLogs":[]})");
    EXPECT_EQ(sent.Header("content-type"), "application/json");
}

TEST_F(CurlHttp, HostileAnswersAreRefusedWhileTheFramesGoOn) {
    // The path serves as address and label, so it must equal the one its route installs. The last
    // field is a fragment of the message, which tells apart cases that share an error code.
    struct Case {
        const char* path;
        std::function<void(LoopbackServer&)> route;
        HttpError expected;
        const char* says;
    };
    // Same address and port as the server, so only the scheme can be the reason to refuse the
    // redirect.
    const std::string httpsHere = "https://127.0.0.1:" + std::to_string(server.port()) + "/x";
    // Both timeout routes are set to 10 s, far past the request's 400 ms; a trickle must fail too,
    // because the limit covers the whole transfer and not the silence between bytes. The announced
    // size, 1 << 20, is 16 times the limit of 65536.
    const Case cases[] = {
        {"/stall", [](auto& s) { s.Stall("/stall", 10s); }, HttpError::Timeout, "timed out"},
        {"/trickle", [](auto& s) { s.Trickle("/trickle", 10s); }, HttpError::Timeout, "timed out"},
        {"/big-announced", [](auto& s) { s.Oversized("/big-announced", 1 << 20, true); },
         HttpError::TooLarge, "larger than 65536"},
        {"/cut", [](auto& s) { s.Truncated("/cut", R"({"App":[)", 400); }, HttpError::Truncated,
         "truncated"},
        {"/to-file", [](auto& s) { s.Redirect("/to-file", "file:///etc/passwd"); },
         HttpError::Redirect, "not file"},
        {"/to-https", [&](auto& s) { s.Redirect("/to-https", httpsHere); }, HttpError::Redirect,
         "changes the scheme"},
        {"/to-far", [](auto& s) { s.Redirect("/to-far", "http://example.com/"); },
         HttpError::Redirect, "loopback"},
        {"/loop", [](auto& s) { s.Redirect("/loop", "/loop"); }, HttpError::Redirect,
         "more than 3 redirects"},
        {"/html",
         [](auto& s) { s.Serve("/html", Reply{.body = "<html>", .contentType = "text/html"}); },
         HttpError::WrongContent, "got \"text/html"},
    };
    for (const auto& c : cases) {
        c.route(server);
        auto answer = Fetch(
            {.url = server.Url(c.path), .expectType = "application/json", .totalTimeout = 400ms});
        ASSERT_TRUE(answer) << c.path << ": no answer in time";
        const HttpResponse& r = answer->response;
        EXPECT_EQ(r.error, c.expected) << c.path << ": " << r.message;
        EXPECT_NE(r.message.find(c.says), std::string::npos) << c.path << ": " << r.message;
        // A refused answer carries no part of what was received, such as the start of the JSON
        // that /cut sends.
        EXPECT_TRUE(r.body.empty()) << c.path;
        EXPECT_FALSE(r.ok()) << c.path;
        // The frames went on while the server held the answer back past the time limit.
        if (c.expected == HttpError::Timeout) {
            // At 2 ms of sleep per frame, 400 ms leaves room for up to about 200 frames. Ten is a
            // low bar for slow machines, yet a client that blocked the frame until its timeout
            // would miss it.
            EXPECT_GT(answer->frames, 10) << c.path;
        }
    }
    // The fourth answer is a redirect as well, and following it would exceed the limit, so no
    // fifth request is sent.
    EXPECT_EQ(server.RequestCount("/loop"), 4) << "the first request and three redirects";
    EXPECT_EQ(server.RequestCount("/x"), 0);
}

TEST_F(CurlHttp, TheSizeLimitStopsTheDownloadNotJustTheAnswer) {
    // 64 MiB, so the quarter allowed below is 16 MiB: ample room for socket buffers, but far less
    // than a full download.
    constexpr std::size_t kBody = 64u << 20;
    server.Oversized("/huge", kBody, false);
    auto answer = Fetch({.url = server.Url("/huge")});
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->response.error, HttpError::TooLarge) << answer->response.message;
    http->Shutdown(); // closes the connection, so the server's last write fails
    ASSERT_TRUE(server.WaitForRequests("/huge", 1));
    // Socket buffers aside, nothing past the limit was read.
    EXPECT_LT(server.BytesSent("/huge"), kBody / 4);
}

TEST_F(CurlHttp, AnOwnerDestroyedInFlightNeverHearsTheAnswer) {
    server.Serve("/config", Reply{.body = "{}"});
    server.Stall("/stall", 10s);
    bool heard = false;
    // A service owns its completions through a Lifetime; this one ends before the answer is back.
    auto service = std::make_unique<Lifetime>();
    http->Get({.url = server.Url("/config")},
              {*service, [&](const HttpResponse&) { heard = true; }});
    service.reset();
    // A component's destruction waits for the end of the frame.
    http->Get({.url = server.Url("/stall")}, {*owner, [&](const HttpResponse&) { heard = true; }});
    Object::Destroy(&owner->gameObject());

    // No frame is stepped before both requests have reached the server, so the silence checked
    // below can't come from requests that were never sent.
    ASSERT_TRUE(server.WaitForRequests("/config", 1));
    ASSERT_TRUE(server.WaitForRequests("/stall", 1));
    int frames = 0;
    // The condition reads the counter that StepWhile increments, so this steps exactly 30 frames,
    // or about 60 ms at least. The stall lasts 10 s, so the transfer can't have ended by itself.
    EXPECT_TRUE(StepWhile([&] { return frames < 30; }, frames));
    EXPECT_FALSE(heard);
    EXPECT_EQ(http->pendingCount(), 0u) << "the stalled transfer was given up with its owner";
}

TEST_F(CurlHttp, ShutdownWithATransferInFlightJoinsTheWorker) {
    server.Stall("/stall", 10s);
    bool heard = false;
    http->Get({.url = server.Url("/stall")}, {*owner, [&](const HttpResponse&) { heard = true; }});
    engine.StepFrames(1);
    // Makes sure that Shutdown meets a transfer the server is really holding.
    ASSERT_TRUE(server.WaitForRequests("/stall", 1));
    // Drops earlier lines, so the check after Shutdown sees only what Shutdown logged.
    Log::ClearRecent();
    http->Shutdown();
    EXPECT_FALSE(Log::Contains("left to finish alone")) << "the worker was joined";

    // The two requests end differently: the one in flight is dropped without a call, while one
    // made after Shutdown is answered with an error on a later frame.
    std::optional<HttpResponse> late;
    http->Get({.url = server.Url("/stall")}, {*owner, [&](const HttpResponse& r) { late = r; }});
    engine.StepFrames(3);
    EXPECT_FALSE(heard);
    ASSERT_TRUE(late);
    EXPECT_EQ(late->error, HttpError::Shutdown);
}

TEST(CurlHttpTls, CertificatesAndHostNamesAreVerified) {
    struct Case {
        const char* name;
        const char* certificateNames;
        bool trusted;
        HttpError expected;
    };
    // The second case is the control: without it, a client that refused every TLS server would
    // pass. In the third the certificate is trusted, so only the name is left to fail.
    const Case cases[] = {
        {"a certificate nobody trusts", "IP:127.0.0.1", false, HttpError::Tls},
        {"a trusted certificate for the address", "IP:127.0.0.1", true, HttpError::None},
        {"a trusted certificate for another name", "DNS:localhost", true, HttpError::Tls},
    };
    // The process id keeps test runs at the same time from sharing a folder.
    auto folder =
        std::filesystem::temp_directory_path() / ("drift-http-tls-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (const auto& c : cases) {
        LoopbackServer server(
            LoopbackServerOptions{.tls = true, .certificateNames = c.certificateNames});
        server.Serve("/config", Reply{.body = "{}"});
        CurlHttpOptions options;
        // The file has to exist before the client is built with its path. Without it the client
        // has no reason to trust the server's certificate.
        if (c.trusted) {
            options.caFile = (folder / "ca.pem").string();
            ASSERT_TRUE(Files::WriteAtomic(options.caFile, server.certificatePem()));
        }
        CurlFixture client(options);
        auto answer = client.Fetch({.url = server.Url("/config")});
        ASSERT_TRUE(answer) << c.name;
        EXPECT_EQ(answer->response.error, c.expected) << c.name << ": " << answer->response.message;
        if (c.expected == HttpError::None) {
            EXPECT_EQ(answer->response.body, "{}") << c.name;
        }
    }
    std::filesystem::remove_all(folder);
}

} // namespace
