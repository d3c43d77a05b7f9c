// Solving the shipped levels: the time of one full shortest-solution search per level, and of
// the whole catalogue, as drift-levels check does it (the board without its enemies for a level
// that has them; their timed proof is a replay, not a search).
#include "game/level/Catalogue.h"
#include "game/level/Pieces.h"
#include "game/level/Solver.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace drift::level;

namespace {

void SolveOne(benchmark::State& state, const Level* level) {
    std::size_t states = 0;
    for (auto _ : state) {
        const SolveResult r = Solve(*level);
        states = r.states;
        benchmark::DoNotOptimize(r.moves.data());
    }
    state.counters["positions"] = static_cast<double>(states);
    state.counters["positions/s"] = benchmark::Counter(
        static_cast<double>(states), benchmark::Counter::kIsIterationInvariantRate);
}

void SolveAll(benchmark::State& state, const Catalogue* catalogue) {
    for (auto _ : state) {
        for (const CatalogueLevel& l : catalogue->levels)
            if (l.level) benchmark::DoNotOptimize(Solve(*l.level).moves.size());
    }
    state.counters["levels"] = static_cast<double>(catalogue->levels.size());
}

} // namespace

int main(int argc, char** argv) {
    static const Catalogue catalogue = [] {
        Catalogue c = LoadCatalogue(DRIFT_SOURCE_ASSETS);
        for (CatalogueLevel& l : c.levels)
            if (l.level && NeedsTimedProof(*l.level)) l.level = WithoutTimedPieces(*l.level);
        return c;
    }();
    for (const CatalogueLevel& l : catalogue.levels) {
        if (l.level)
            benchmark::RegisterBenchmark(("Solve/" + l.entry.file).c_str(), SolveOne, &*l.level)
                ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("SolveCatalogue", SolveAll, &catalogue)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
