// What the robots' behaviour trees cost: one tick of every robot's tree on shipped enemy levels
// (a patrol's move step, a gun's wait and shot), per robot. The frame of a busy enemy level is
// in bench_busy_frame.
#include "EnemyLevels.h"
#include "GameBench.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "game/board/LevelBuilder.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/GunShootingEnemy.h"
#include "game/level/Catalogue.h"
#include "game/level/Pieces.h"
#include "game/level/pieces/Enemy.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

using namespace drift;

namespace {

using namespace drift::bench;

// The level's scene alone (no game around it), its robots' trees ticked by hand.
void BM_RobotTreeTick(benchmark::State& state) {
    const int number = static_cast<int>(state.range(0));
    const level::Level& source = *Shipped().levels[static_cast<size_t>(number - 1)].level;
    auto lvl = std::make_shared<level::Level>(source);
    Engine engine;
    engine.SetBuildList(
        {{"Main", [](Scene&) {}}, {"Level", [lvl](Scene&) { LevelBuilder::Build(*lvl); }}});
    engine.LoadSceneAsync(0);
    engine.Step(bench::kFrame);
    engine.LoadSceneAsync(1);
    engine.StepFrames(2);
    std::vector<EnemyBase*> robots = FindObjectsOfType<EnemyBase>();
    long ticks = 0;
    for (auto _ : state) {
        for (EnemyBase* robot : robots)
            robot->behaviorTree.Tick(0.02f);
        if (++ticks % 500 == 0) {
            // Bullets are not part of a tick: clear them out now and then.
            state.PauseTiming();
            for (Bullet* b : FindObjectsOfType<Bullet>())
                Object::Destroy(&b->gameObject());
            engine.Step(bench::kFrame);
            state.ResumeTiming();
        }
    }
    state.SetLabel(source.fileName.substr(source.fileName.find_last_of('/') + 1));
    state.counters["robots"] = static_cast<double>(robots.size());
    state.counters["per_robot"] = benchmark::Counter(static_cast<double>(robots.size()),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_RobotTreeTick)
    ->Arg(MostRobots())
    ->Arg(PatrolsOnly())
    ->Arg(MostGuns())
    ->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
