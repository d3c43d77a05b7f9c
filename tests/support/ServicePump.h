#pragma once
// Runs desktop services outside the game for their tests: the main thread's mailbox and a real
// HTTP client (libcurl), pumped as the game's frames would, in bounded loops.
//
//   drift::test::ServicePump pump;
//   config->Fetch(0s, {pump.owner, [&](TaskOutcome o) { outcome = o; }});
//   ASSERT_TRUE(pump.Until([&] { return outcome.has_value(); }));
#include "engine/core/Callback.h"
#include "platform/MainThread.h"
#include "platform/http/CurlHttpClient.h"

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace drift::test {

struct ServicePump {
    explicit ServicePump(std::chrono::milliseconds timeout = std::chrono::milliseconds(1500)) {
        platform::CurlHttpOptions options;
        options.limits.totalTimeout = timeout;
        options.limits.connectTimeout = timeout;
        http = std::make_unique<platform::CurlHttpClient>(options);
    }

    // One frame: the HTTP answers, then the mailbox.
    void Frame() {
        http->Poll();
        clock += 1.0 / 60.0;
        mainThread.Deliver(clock);
    }
    // Frames, a little real time apart, until `done` holds; false after 10 s or 2000 frames.
    bool Until(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int frame = 0; !done(); ++frame) {
            if (frame >= 2000 || std::chrono::steady_clock::now() > until) return false;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // A few frames and a little real time, for work that is expected not to happen.
    void Settle(int frames = 20) {
        for (int i = 0; i < frames; ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    platform::MainThread mainThread;
    std::unique_ptr<platform::CurlHttpClient> http;
    Lifetime owner; // of the completions a test hands over
    double clock = 0;
};

} // namespace drift::test
