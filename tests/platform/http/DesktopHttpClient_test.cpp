// The desktop HTTP client takes its trusted certificates and time limits from the settings.
#include "platform/DesktopServices.h"
#include "platform/http/HttpSystem.h"
#include "support/LoopbackServer.h"

#include "engine/core/Callback.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include <unistd.h>

using namespace drift;
using namespace drift::platform;
using namespace std::chrono_literals;

namespace {

// Passes "name=value" overrides to PlatformSettings and checks what the desktop HTTP client makes
// of them. The first test proves two settings with one request: the server speaks TLS and then
// stalls, so a timeout shows both that the certificate was accepted and that the short limit
// applied. The second needs no server, as it reads the limit from the client.
TEST(DesktopHttpClient, TrustsTheConfiguredCertificatesAndKeepsTheConfiguredTimeLimit) {
    test::LoopbackServer server({.tls = true});
    server.Stall("/stall", 10s);
    auto ca = std::filesystem::temp_directory_path() /
              ("drift-http-ca-" + std::to_string(::getpid()) + ".pem");
    ASSERT_TRUE(Files::WriteAtomic(ca, server.certificatePem()));

    auto services = MakeDesktopServices(
        PlatformSettings::Load("", nullptr, {"http_ca_file=" + ca.string(), "http_timeout=0.3"}));
    Engine engine;
    HttpSystem::Install(engine, *services->http);
    Lifetime owner;
    std::optional<HttpResponse> got;
    services->http->Get({.url = server.Url("/stall")},
                        {owner, [&](const HttpResponse& r) { got = r; }});
    // The 5 s lie between the configured 0.3 s and the default 30 s, so the default could not
    // produce an answer in time.
    auto until = std::chrono::steady_clock::now() + 5s;
    while (!got && std::chrono::steady_clock::now() < until) {
        engine.StepFrames(1);
        std::this_thread::sleep_for(2ms);
    }
    // Removed before the assertions, so a failure leaves no file behind.
    std::filesystem::remove(ca);
    ASSERT_TRUE(got) << "the 0.3 s limit of the settings, not the default 30 s";
    EXPECT_EQ(got->error, HttpError::Timeout)
        << "past TLS, so the certificate was trusted: " << got->message;
}

TEST(DesktopHttpClient, ATimeLimitOfZeroKeepsTheDefaultWithAWarning) {
    // A warning left by an earlier test would otherwise satisfy the check below.
    Log::ClearRecent();
    auto client = MakeDesktopHttpClient(PlatformSettings::Load("", nullptr, {"http_timeout=0"}));
    EXPECT_EQ(client->limits().totalTimeout, HttpLimits{}.totalTimeout);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "http_timeout"));
}

} // namespace
