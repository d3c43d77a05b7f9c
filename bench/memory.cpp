// Peak memory of the program drawing offscreen (`drift --headless --screenshot`), run for 1,
// 1,000 and 10,000 frames: it must stay flat however many frames are drawn. Peak resident size
// of each whole run; the lobby draws every frame (its decorations move), level 24 as the issue
// of unbounded growth measured it (a board at rest is drawn once).
#include "Processes.h"

#include <benchmark/benchmark.h>

#include <regex>

using namespace drift::bench;

namespace {

struct Run {
    double peakMb = 0;
    long drawn = 0;
};

Run Peak(long frames, const std::vector<std::string>& extra, benchmark::State& state) {
    const fs::path data = fs::temp_directory_path() / ("drift-bench-mem-" + std::to_string(::getpid()));
    fs::create_directories(data);
    std::vector<std::string> args{(BuildDir() / "drift").string(), "--headless",
                                  "--screenshot", (data / "last.png").string(),
                                  "--frames", std::to_string(frames),
                                  "--splash", "0",
                                  "--data-dir", data.string(),
                                  "--assets", (BuildDir() / "assets").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    Process p(args);
    rusage use = p.Finish(false, 600);
    std::smatch m;
    const std::string& log = p.output();
    long drawn = std::regex_search(log, m, std::regex("Frames drawn: (\\d+)")) ? std::stol(m[1]) : -1;
    if (drawn < 0) state.SkipWithError(("the run did not end well:\n" + log).c_str());
    return {use.ru_maxrss / 1024.0, drawn};
}

void BM_PeakMemory(benchmark::State& state, std::vector<std::string> extra) {
    for (auto _ : state) {
        auto start = Clock::now();
        Run one = Peak(1, extra, state), k1 = Peak(1000, extra, state), k10 = Peak(10000, extra, state);
        state.SetIterationTime(Seconds(Clock::now() - start));
        state.counters["peak_mb_1"] = one.peakMb;
        state.counters["peak_mb_1000"] = k1.peakMb;
        state.counters["peak_mb_10000"] = k10.peakMb;
        state.counters["drawn_10000"] = static_cast<double>(k10.drawn);
        state.counters["growth_mb"] = k10.peakMb - k1.peakMb;
    }
}
BENCHMARK_CAPTURE(BM_PeakMemory, lobby, std::vector<std::string>{})
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_PeakMemory, level_24, std::vector<std::string>{"--level", "24"})
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
