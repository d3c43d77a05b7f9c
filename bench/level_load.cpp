// A level loaded in play, from the game manager's request to the level manager's report (the
// loading cover, the progress record, unloading the level before, the frame the asynchronous load
// takes), against the engine loading the same level scene by itself and stepping the one frame
// that completes it. The largest board of the catalogue, found by its cells.
#include "GameBench.h"

#include <benchmark/benchmark.h>

using namespace drift;

namespace {

void BM_LevelLoadInGame(benchmark::State& state) {
    bench::GameBench game;
    game.Restart();
    long frames = 0;
    for (auto _ : state) {
        GameManager::Instance->LoadLevelWithIndex(game.level);
        for (int i = 0; i < 600 && !game.LevelReported(); ++i, ++frames)
            game.engine.Step(bench::kFrame);
        state.PauseTiming();
        GameManager::Instance->StartCurrentLevel();
        game.engine.Step(bench::kFrame);
        state.ResumeTiming();
    }
    state.SetLabel(game.levelName);
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LevelLoadInGame)->Unit(benchmark::kMicrosecond);

void BM_SceneBuildAndFrame(benchmark::State& state) {
    bench::GameBench game;
    game.Restart();
    Engine& engine = game.engine;
    for (auto _ : state) {
        state.PauseTiming();
        engine.UnloadSceneAsync(game.level);
        engine.Step(bench::kFrame);
        state.ResumeTiming();
        engine.LoadSceneAsync(game.level);
        engine.Step(bench::kFrame);
    }
    state.SetLabel(game.levelName);
}
BENCHMARK(BM_SceneBuildAndFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
