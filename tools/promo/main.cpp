// drift-promo-demo: a promotion server for the more-games panel on this machine. It listens on
// 127.0.0.1 only, answers the panel's request with three made-up apps of the game's world (a
// picture, an animated GIF and a short video, all made at start-up), serves their creatives and
// a small page for each store link, and stops by itself after --seconds or --max-requests.
//
//   build/drift-promo-demo --port 8765     # then: build/drift --set promo_url=http://127.0.0.1:8765
//
// scripts/promo-demo starts both.
#include "tools/promo/Creatives.h"

#include <CLI/CLI.hpp>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace {

// Serves a made-up app list, its creatives and a store page over HTTP on the local machine. The
// creatives are made and the routes set up first, then the port is bound and the base address
// filled in, and then a second thread starts to listen. The main thread waits for this flag or the
// time limit; signal handlers and the request counter set the flag, and the server is stopped from
// the main thread alone.
std::atomic<bool> stopRequested{false};

// The creative is a path on this server, put after the base address in the list. The type is 0 for
// the picture, 1 for the GIF and 2 for the video.
struct DemoApp {
    const char* package;
    const char* name;
    const char* description;
    const char* creative;
    int type;
};

// The order matters: main ties the PNG, GIF and MP4 bytes to entries 0, 1 and 2.
constexpr DemoApp kApps[] = {
    {"com.lumo.vantor.sproutsprint", "Sprout Sprint",
     "Race the sprout across the meadow before the rain comes.", "/creative/sproutsprint.png", 0},
    {"com.lumo.vantor.vaultgates", "Vault Gates",
     "Every gate has a key, and every key a riddle.", "/creative/vaultgates.gif", 1},
    {"com.lumo.vantor.cloudhop", "Cloud Hop", "Hop from cloud to cloud, as high as the sky goes.",
     "/creative/cloudhop.mp4", 2},
};

// Ids count up from 11 in table order, so they stay the same from run to run. All three apps carry
// the one version given on the command line.
std::string Answer(const std::string& base, int version) {
    nlohmann::json apps = nlohmann::json::array();
    int id = 11;
    for (const DemoApp& app : kApps)
        apps.push_back({{"Version", version},
                        {"Id", id++},
                        {"PackageName", app.package},
                        {"Name", app.name},
                        {"Description", app.description},
                        {"Platform", 0},
                        {"Url", base + "/store?id=" + app.package},
                        {"Creative", base + app.creative},
                        {"Type", app.type}});
    return nlohmann::json{{"PackageName", "com.lumo.vantor.drift"}, {"Name", "Drift"},
                          {"Platform", 0}, {"App", apps}}
        .dump(2);
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"A promotion server on this machine for Drift's more-games panel"};
    int port = 0, seconds = 600, maxRequests = 2000, version = 1;
    std::string portFile;
    cli.add_option("--port", port, "Port on 127.0.0.1 (0: any free port)")->check(CLI::Range(0, 65535));
    cli.add_option("--port-file", portFile, "Write the port chosen to this file");
    cli.add_option("--seconds", seconds, "Stop after this many seconds")->check(CLI::Range(1, 86400));
    cli.add_option("--max-requests", maxRequests, "Stop after this many requests")->check(CLI::Range(1, 100000));
    cli.add_option("--version", version, "The creatives' version (raise it to make the game download them again)");
    CLI11_PARSE(cli, argc, argv);

    std::printf("promo-demo: making the creatives\n");
    const std::string png = drift::promo::MakePng(480, 320, 2);
    const std::string gif = drift::promo::MakeGif(240, 160, 12, 1, 8);
    const std::string mp4 = drift::promo::MakeMp4(320, 208, 45, 15, 0);
    if (mp4.empty()) std::fprintf(stderr, "promo-demo: no H.264 encoder, the video is left out\n");

    httplib::Server server;
    std::atomic<int> requests{0};
    // Each route asks this first. With a limit of 3, the third request is still answered; the
    // fourth gets a 503 and ends the server. The counter is atomic because the library answers
    // requests on several threads.
    auto counted = [&](httplib::Response& res) {
        if (++requests <= maxRequests) return true;
        res.status = 503;
        stopRequested = true;
        return false;
    };
    // Captured by reference by the list route and still empty here; it gets its value before the
    // listening thread starts.
    std::string base;
    server.Get("/api/cross_promotion", [&](const httplib::Request& req, httplib::Response& res) {
        if (!counted(res)) return;
        std::printf("promo-demo: list asked for by %s\n", req.get_param_value("PackageName").c_str());
        res.set_content(Answer(base, version), "application/json");
    });
    auto serve = [&](const char* path, const std::string& bytes, const char* type) {
        // The route keeps a pointer to the bytes, not a copy, so the strings must live until the
        // listening thread has been joined.
        server.Get(path, [&counted, path, type, data = &bytes](const httplib::Request&,
                                                                 httplib::Response& res) {
            if (!counted(res)) return;
            std::printf("promo-demo: %s\n", path);
            // Without an H.264 encoder the video is empty: the list still names it, and its
            // address answers 404.
            if (data->empty()) {
                res.status = 404;
                return;
            }
            res.set_content(*data, type);
        });
    };
    serve(kApps[0].creative, png, "image/png");
    serve(kApps[1].creative, gif, "image/gif");
    serve(kApps[2].creative, mp4, "video/mp4");
    server.Get("/store", [&](const httplib::Request& req, httplib::Response& res) {
        if (!counted(res)) return;
        std::printf("promo-demo: store page of %s (campaign %s, %s, %s)\n",
                    req.get_param_value("id").c_str(), req.get_param_value("c").c_str(),
                    req.get_param_value("af_adset").c_str(), req.get_param_value("af_ad").c_str());
        res.set_content("<!doctype html><title>Store</title><h1>" + req.get_param_value("id") +
                            "</h1><p>The store page would open here.</p>",
                        "text/html");
    });

    // Binding apart from listening makes the port known before anything is announced. Both ways of
    // binding end in a port of 0 or less on failure, so one test below covers them.
    if (port == 0) {
        port = server.bind_to_any_port("127.0.0.1");
    } else if (!server.bind_to_port("127.0.0.1", port)) {
        port = -1;
    }
    if (port <= 0) {
        std::fprintf(stderr, "promo-demo: could not listen on 127.0.0.1\n");
        return 1;
    }
    base = "http://127.0.0.1:" + std::to_string(port);
    // Written after the bind, so with --port 0 the file holds the port the system picked.
    if (!portFile.empty()) std::ofstream(portFile) << port << "\n";
    std::printf("promo-demo: serving on %s for %d s\n", base.c_str(), seconds);
    // Output to a pipe or file is buffered in blocks; without the flush a script waiting for this
    // line might not see it.
    std::fflush(stdout);

    // The handlers just set the flag, as little else may be done inside a signal handler.
    std::signal(SIGINT, [](int) { stopRequested = true; });
    std::signal(SIGTERM, [](int) { stopRequested = true; });
    std::thread listening([&] { server.listen_after_bind(); });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // The flag is looked at every 100 ms, so a stop takes effect about that much later. The steady
    // clock keeps the limit right when the system time is changed.
    while (!stopRequested && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Stopping makes the listening call return, so the join ends; it must come before the strings
    // and routes used by the thread go away.
    server.stop();
    listening.join();
    // The count includes requests refused over the limit.
    std::printf("promo-demo: stopped after %d requests\n", requests.load());
    return 0;
}
