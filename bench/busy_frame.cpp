// One frame of the real game on the largest shipped level, headless: the character sliding from
// wall to wall and pushing boxes, against the 16.7 ms frame budget.
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/Game.h"
#include "game/board/PushBox.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/level/Catalogue.h"
#include "game/player/Player.h"
#include "platform/DesktopServices.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

using namespace drift;
namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

fs::path BuiltAssets() {
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
        if (fs::exists(p / "assets" / "levels" / "levels.txt", ec)) return p / "assets";
    return "assets";
}

// The level of the build list with the most cells.
int LargestLevel(const level::Catalogue& catalogue, std::string& name) {
    int best = 1, cells = -1;
    for (size_t i = 0; i < catalogue.levels.size(); ++i) {
        const auto& e = catalogue.levels[i];
        if (!e.level || e.level->width * e.level->height <= cells) continue;
        cells = e.level->width * e.level->height;
        best = static_cast<int>(i) + 1;
        name = e.entry.file;
    }
    return best;
}

struct Game {
    // Declared before the engine, which must not outlive them.
    std::unique_ptr<platform::Services> services =
        platform::MakeDesktopServices(platform::PlatformSettings{});
    Engine engine;
    int level = 1;
    std::string levelName;

    Game() {
        Log::SetQuiet(true);
        const fs::path data =
            fs::temp_directory_path() / ("drift-bench-" + std::to_string(getpid()));
        fs::remove_all(data);
        Files::SetDataFolder(data);
        Assets::SetRoot(BuiltAssets());
        Random::Seed(1);
        Input::SetScreenSize(540, 960);
        level = LargestLevel(level::LoadCatalogue(Assets::Root()), levelName);
        game::GameOptions options;
        options.headless = true;
        game::Install(engine, options, *services);
        Restart();
    }
    ~Game() {
        std::error_code ec;
        fs::remove_all(Files::DataFolder(), ec);
    }

    LevelManager* Level() const {
        GameManager* gm = GameManager::Instance;
        return gm && !gm->IsLevelLoading ? gm->CurrentLevelManager() : nullptr;
    }

    void Restart() {
        // A new load only once the previous one has reported.
        engine.StepUntil([this] { return Level() != nullptr; }, 600);
        GameManager::Instance->LoadLevelWithIndex(level);
        engine.StepUntil(
            [this] { return Level() && Level()->gameObject().scene()->buildIndex() == level; },
            600);
        GameManager::Instance->StartCurrentLevel();
        engine.Step(kFrame);
    }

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

void BM_BusyLevelFrame(benchmark::State& state) {
    Game game;
    long moving = 0, boxesMoving = 0, frames = 0;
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
            if (Player* p = lm->player.get(); p && p->rgbd && p->rgbd->speed() > 0) ++moving;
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
    state.counters["objects"] = static_cast<double>(Engine::Get().AllObjects().size());
}
BENCHMARK(BM_BusyLevelFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
