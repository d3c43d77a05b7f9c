// What an idle game costs, in a real window on Xvfb (Mesa's software GL): the CPU a process uses
// over a few seconds once it has started, against the bare SDL program presenting a cleared
// window at vsync (bench_bare_window, capped at 60 frames a second as the game is), measured in
// turns in the same run. The time shown is the CPU the game used over the 5 s measured;
// frames_drawn is the game's own count at exit, over its whole run (2 s to settle, then 5 s).
//   lobby_moving: the lobby after its start, while its decorations bob and pulse and the
//     board's pots hop (a player is about);
//   lobby: the lobby left alone, once those have come to rest (game/core/AmbientRest.h);
//   resting_level: level 3 started and left alone (level 1 and 2 are tutorials, whose pointing
//     hand keeps moving);
//   lobby_unfocused: the lobby with the keyboard focus elsewhere (it throttles);
//   lobby_hidden: the lobby's window unmapped, as when minimised (it draws nothing).
#include "Processes.h"

#include <benchmark/benchmark.h>

#include <regex>

using namespace drift::bench;

namespace {

constexpr double kSettle = 2.0, kSpan = 5.0;
// Long enough for the lobby's decorations to come to rest (AmbientRest::kAfterSeconds is 12).
constexpr double kLeftAlone = 14.0;

enum class Window { Shown, Unfocused, Hidden };

struct Idle {
    double cpu = 0;   // share of one core
    double drawn = 0; // frames the game drew in its run
};

std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        ::pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

long FramesDrawn(const std::string& log) {
    std::smatch m;
    return std::regex_search(log, m, std::regex("Frames drawn: (\\d+)")) ? std::stol(m[1]) : -1;
}

Idle Measure(const std::vector<std::string>& argv, const VirtualDisplay& display, Window window,
             const std::string& title, double settle, benchmark::State& state) {
    Process p(argv, {display.env()});
    if (!p.WaitForLine("First frame drawn", 30)) {
        state.SkipWithError(("no first frame:\n" + p.output()).c_str());
        return {};
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(settle));
    if (window != Window::Shown) {
        const std::string xdo = display.env() + " " + Which("xdotool") + " ";
        const std::string id = Shell(xdo + "search --name '^" + title + "$' 2>/dev/null | head -n 1");
        if (window == Window::Unfocused)
            Shell(xdo + "windowfocus $(" + xdo + "search --maxdepth 0 --name '' 2>/dev/null)");
        else
            Shell(xdo + "windowunmap " + id);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    const double cpu0 = p.CpuSeconds();
    const auto t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(kSpan));
    const double cpu1 = p.CpuSeconds();
    const double span = Seconds(Clock::now() - t0);
    p.Finish(true);
    return {(cpu1 - cpu0) / span, static_cast<double>(FramesDrawn(p.output()))};
}

void BM_Idle(benchmark::State& state, std::vector<std::string> extra, Window window,
             double settle) {
    VirtualDisplay display;
    if (!display.ok() || (window != Window::Shown && Which("xdotool").empty())) {
        state.SkipWithError("Xvfb or xdotool is not installed");
        return;
    }
    const fs::path data = fs::temp_directory_path() / ("drift-bench-idle-" + std::to_string(::getpid()));
    fs::remove_all(data);
    std::vector<std::string> game{(BuildDir() / "drift").string(), "--data-dir", data.string(),
                                  "--assets", (BuildDir() / "assets").string(), "--splash", "0"};
    game.insert(game.end(), extra.begin(), extra.end());
    const std::vector<std::string> bare{(BuildDir() / "bench" / "bench_bare_window").string(),
                                        "--frames", "0"};
    for (auto _ : state) {
        Idle b = Measure(bare, display, Window::Shown, "Bare", kSettle, state);
        Idle g = Measure(game, display, window, "Drift", settle, state);
        state.SetIterationTime(g.cpu * kSpan);
        state.counters["game_cpu_pct"] = g.cpu * 100;
        state.counters["bare_cpu_pct"] = b.cpu * 100;
        state.counters["x_bare"] = b.cpu > 0 ? g.cpu / b.cpu : 0;
        state.counters["frames_drawn"] = g.drawn;
    }
    fs::remove_all(data);
}
BENCHMARK_CAPTURE(BM_Idle, lobby_moving, std::vector<std::string>{}, Window::Shown, kSettle)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Idle, lobby, std::vector<std::string>{}, Window::Shown, kLeftAlone)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Idle, resting_level, std::vector<std::string>{"--level", "3"}, Window::Shown,
                  kLeftAlone)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Idle, lobby_unfocused, std::vector<std::string>{}, Window::Unfocused, kSettle)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Idle, lobby_hidden, std::vector<std::string>{}, Window::Hidden, kSettle)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
