// Process start to the first drawn frame: the game against the bare SDL program
// (bench_bare_window) in the same environment, started in turns, medians of the pairs.
//   Window: a real window on Xvfb (Mesa's software GL), from the spawn to the "First frame drawn"
//   line each program writes right after its first present. Warm is a start with the data folder
//   of an earlier run (its art cache); first is a start with an empty data folder.
//   Headless: `drift --headless --screenshot` against the bare program drawing offscreen and
//   writing its PNG too, whole processes from spawn to exit.
#include "Processes.h"

#include <benchmark/benchmark.h>

using namespace drift::bench;

namespace {

constexpr int kPairs = 15;

fs::path Scratch(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("drift-bench-start-" + std::to_string(::getpid())) / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

std::vector<std::string> Game(const fs::path& data, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{(BuildDir() / "drift").string(), "--data-dir", data.string(),
                                  "--assets", (BuildDir() / "assets").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

std::vector<std::string> Bare(std::vector<std::string> extra = {}) {
    std::vector<std::string> args{(BuildDir() / "bench" / "bench_bare_window").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// Seconds from the spawn to the first frame line, the program then closed.
double ToFirstFrame(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                    benchmark::State& state) {
    Process p(argv, env);
    auto seconds = p.WaitForLine("First frame drawn", 30);
    p.Finish(true);
    if (!seconds) state.SkipWithError(("no first frame from " + argv[0] + ":\n" + p.output()).c_str());
    return seconds.value_or(0);
}

double WholeRun(const std::vector<std::string>& argv, benchmark::State& state) {
    Process p(argv);
    auto start = p.started();
    p.Finish(false, 60);
    return Seconds(Clock::now() - start);
}

void Report(benchmark::State& state, const std::vector<double>& game,
            const std::vector<double>& bare) {
    double g = Median(game), b = Median(bare);
    state.SetIterationTime(g);
    state.counters["game_ms"] = g * 1000;
    state.counters["bare_ms"] = b * 1000;
    state.counters["x_bare"] = b > 0 ? g / b : 0;
}

void BM_StartWindow(benchmark::State& state, bool firstRun) {
    VirtualDisplay display;
    if (!display.ok()) {
        state.SkipWithError("Xvfb is not installed");
        return;
    }
    const std::vector<std::string> env{display.env()};
    const fs::path data = Scratch("window");
    if (!firstRun) ToFirstFrame(Game(data), env, state); // the art cache of an earlier run
    for (auto _ : state) {
        std::vector<double> game, bare;
        for (int i = 0; i < kPairs && !state.error_occurred(); ++i) {
            bare.push_back(ToFirstFrame(Bare({"--frames", "0"}), env, state));
            const fs::path runData = firstRun ? Scratch("first-" + std::to_string(i)) : data;
            game.push_back(ToFirstFrame(Game(runData), env, state));
        }
        Report(state, game, bare);
    }
}
BENCHMARK_CAPTURE(BM_StartWindow, warm, false)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartWindow, first, true)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StartHeadlessPicture(benchmark::State& state) {
    const fs::path data = Scratch("headless");
    const std::string png = (data / "shot.png").string();
    WholeRun(Game(data, {"--headless", "--screenshot", png}), state); // warm the art cache
    for (auto _ : state) {
        std::vector<double> game, bare, clearOnly;
        for (int i = 0; i < kPairs; ++i) {
            bare.push_back(WholeRun(Bare({"--headless", "--screenshot", png}), state));
            clearOnly.push_back(WholeRun(Bare({"--headless"}), state));
            game.push_back(WholeRun(Game(data, {"--headless", "--screenshot", png}), state));
        }
        Report(state, game, bare);
        state.counters["bare_no_png_ms"] = Median(clearOnly) * 1000;
    }
}
BENCHMARK(BM_StartHeadlessPicture)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
