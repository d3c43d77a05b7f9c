// One frame of the real game on the largest shipped level, headless: the character sliding from
// wall to wall and pushing boxes, against the 16.7 ms frame budget; the same on the level with the
// most kinds of pieces, on the level with the most moving parts, and on the busiest levels with
// enemies while their timed solutions play.
#include "EnemyLevels.h"
#include "GameBench.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/board/PushBox.h"
#include "game/enemies/Bullet.h"
#include "game/level/Pieces.h"
#include "game/level/Rules.h"
#include "game/player/Player.h"

#include <benchmark/benchmark.h>
#include <box2d/b2_body.h>

using namespace drift;

namespace {

using bench::kFrame;

struct Game : bench::GameBench {
    explicit Game(int levelIndex = 0) : GameBench(levelIndex) { Restart(); }

    // Keeps the character moving: a seeded random swipe whenever it takes input, and the level
    // afresh every few swipes so that its boxes are back where they can be pushed.
    bool NeedsRestart() const {
        LevelManager* lm = Level();
        return !lm || lm->Result != LevelResult::NotDecided || swipes >= kSwipesPerRound;
    }

    void Frame() {
        LevelManager* lm = Level();
        if (Player* p = lm->player.get(); p && p->isAcceptingMoveInput) {
            static const Key keys[] = {Key::Up, Key::Right, Key::Down, Key::Left};
            Input::QueueKey(keys[Random::Range(0, 4)]);
            ++swipes;
        }
        engine.Step(kFrame);
    }
    static constexpr int kSwipesPerRound = 10;
    int swipes = 0;
};

void BusyFrames(benchmark::State& state, Game& game) {
    long moving = 0, boxesMoving = 0, teleported = 0, frames = 0;
    for (auto _ : state) {
        if (game.NeedsRestart()) {
            // Loading the level again is not part of a frame's cost.
            state.PauseTiming();
            game.swipes = 0;
            game.Restart();
            state.ResumeTiming();
        }
        game.Frame();
        state.PauseTiming();
        ++frames;
        if (LevelManager* lm = game.Level())
            if (Player* p = lm->player.get(); p && p->rgbd) {
                moving += p->rgbd->speed() > 0;
                teleported += p->isJustTeleported;
            }
        for (PushBox* box : FindObjectsOfType<PushBox>())
            if (box->rgbd && box->rgbd->speed() > 0) {
                ++boxesMoving;
                break;
            }
        state.ResumeTiming();
    }
    state.SetLabel(game.levelName);
    state.counters["sliding"] = frames ? static_cast<double>(moving) / frames : 0;
    state.counters["boxes_moving"] = frames ? static_cast<double>(boxesMoving) / frames : 0;
    state.counters["teleported"] = frames ? static_cast<double>(teleported) / frames : 0;
    state.counters["objects"] = static_cast<double>(Engine::Get().AllObjects().size());
}

void BM_BusyLevelFrame(benchmark::State& state) {
    Game game;
    BusyFrames(state, game);
}
BENCHMARK(BM_BusyLevelFrame)->Unit(benchmark::kMicrosecond);

// The number (from 1) of the shipped level with the highest score, the first of equals; 0 when no
// level scores above 0.
template <class Score> int BestLevel(Score score) {
    const level::Catalogue catalogue = level::LoadCatalogue(bench::BuiltAssets());
    int best = 0, top = 0;
    for (size_t i = 0; i < catalogue.levels.size(); ++i) {
        const auto& e = catalogue.levels[i];
        if (!e.level) continue;
        if (const int s = score(*e.level); s > top) {
            top = s;
            best = static_cast<int>(i) + 1;
        }
    }
    return best;
}

// The level with the most kinds of pieces (vents, teleporter rows, a gate and its button, a road
// blocker, boxes), where random swipes send the character through teleports and gates tween.
void BM_BusyPiecesFrame(benchmark::State& state) {
    Game game(BestLevel([](const level::Level& l) {
        return level::Rules::WhyNotModelled(l).empty() ? static_cast<int>(l.Kinds().size()) : 0;
    }));
    BusyFrames(state, game);
}
BENCHMARK(BM_BusyPiecesFrame)->Unit(benchmark::kMicrosecond);

// The level with the most moving parts: belts carrying the character, spikes ending its runs
// (with a restart that is not timed), pots hopping.
void BM_MovingPartsFrame(benchmark::State& state) {
    Game game(BestLevel([](const level::Level& l) {
        const auto count = [&](std::string_view kind) {
            return static_cast<int>(l.CellsOf(kind).size());
        };
        const int hazards = count("escalator") + count("spike");
        return hazards > 0 ? hazards + count("target") : 0;
    }));
    BusyFrames(state, game);
}
BENCHMARK(BM_MovingPartsFrame)->Unit(benchmark::kMicrosecond);

// The same level with nothing moving: the player looking at the board. Bodies at rest sleep, so
// the frame costs little more than the game's own logic, whatever the board's size.
void BM_RestingLevelFrame(benchmark::State& state) {
    Game game;
    game.engine.StepFrames(120);
    for (auto _ : state)
        game.engine.Step(kFrame);
    int awake = 0, bodies = 0;
    for (Rigidbody2D* rb : FindObjectsOfType<Rigidbody2D>())
        if (rb->nativeBody()) {
            ++bodies;
            awake += rb->nativeBody()->IsAwake();
        }
    state.SetLabel(game.levelName);
    state.counters["bodies"] = bodies;
    state.counters["awake"] = awake;
}
BENCHMARK(BM_RestingLevelFrame)->Unit(benchmark::kMicrosecond);

// One frame of the whole game on an enemy level while its timed solution plays; the level
// starts again when it is decided (the load is not part of a frame).
void BM_BusyEnemyLevelFrame(benchmark::State& state) {
    const int number = static_cast<int>(state.range(0));
    bench::GameBench game(number);
    const auto& moves = bench::Shipped().levels[static_cast<size_t>(number - 1)].level->timed;
    size_t next = 0;
    auto restart = [&] {
        game.Restart();
        next = 0;
    };
    restart();
    long frames = 0, bullets = 0;
    for (auto _ : state) {
        LevelManager* lm = game.Level();
        if (!lm || lm->Result != LevelResult::NotDecided) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
            lm = game.Level();
        }
        if (next < moves.size() && lm->LevelTime() + 1e-4f >= moves[next].time) {
            static const Key keys[] = {Key::Up, Key::Left, Key::Right, Key::Up, Key::Down};
            Input::QueueKey(keys[static_cast<int>(moves[next].direction)]);
            ++next;
        }
        game.engine.Step(bench::kFrame);
        state.PauseTiming();
        ++frames;
        bullets += static_cast<long>(FindObjectsOfType<Bullet>().size());
        state.ResumeTiming();
    }
    state.SetLabel(game.levelName);
    state.counters["robots"] = static_cast<double>(
        level::pieces::EnemiesOf(*bench::Shipped().levels[static_cast<size_t>(number - 1)].level)
            .size());
    state.counters["bullets_in_flight"] = frames ? static_cast<double>(bullets) / frames : 0;
}
BENCHMARK(BM_BusyEnemyLevelFrame)
    ->Arg(bench::MostRobots())
    ->Arg(bench::MostGuns())
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
