#pragma once
// The real game, headless, for the benchmarks that play it: built assets, a scratch data folder,
// a level loaded and started through the game manager as a player's tap would.
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/Game.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/level/Catalogue.h"
#include "platform/DesktopServices.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace drift::bench {

constexpr float kFrame = 1.0f / 60.0f;

inline std::filesystem::path BuiltAssets() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
        if (fs::exists(p / "assets" / "levels" / "levels.txt", ec)) return p / "assets";
    return "assets";
}

// The level of the build list with the most cells.
inline int LargestLevel(const level::Catalogue& catalogue, std::string& name) {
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

struct GameBench {
    // Declared before the engine, which must not outlive them.
    std::unique_ptr<platform::Services> services =
        platform::MakeDesktopServices(platform::PlatformSettings{});
    Engine engine;
    int level = 1;
    std::string levelName;

    // `levelIndex` 0 picks the largest level.
    explicit GameBench(int levelIndex = 0) {
        namespace fs = std::filesystem;
        Log::SetQuiet(true);
        const fs::path data =
            fs::temp_directory_path() / ("drift-bench-" + std::to_string(getpid()));
        fs::remove_all(data);
        Files::SetDataFolder(data);
        Assets::SetRoot(BuiltAssets());
        Random::Seed(1);
        Input::SetScreenSize(540, 960);
        const auto catalogue = level::LoadCatalogue(Assets::Root());
        level = LargestLevel(catalogue, levelName);
        if (levelIndex > 0 && levelIndex <= static_cast<int>(catalogue.levels.size())) {
            level = levelIndex;
            levelName = catalogue.levels[static_cast<size_t>(levelIndex - 1)].entry.file;
        }
        game::GameOptions options;
        options.headless = true;
        options.startOverlaySeconds = 0;
        game::Install(engine, options, *services);
    }
    ~GameBench() {
        std::error_code ec;
        std::filesystem::remove_all(Files::DataFolder(), ec);
    }

    LevelManager* Level() const {
        GameManager* gm = GameManager::Instance;
        return gm && !gm->IsLevelLoading ? gm->CurrentLevelManager() : nullptr;
    }
    bool LevelReported() const {
        return Level() && Level()->gameObject().scene()->buildIndex() == level;
    }

    // Loads the level (once the previous load has reported) and starts playing it.
    void Restart() {
        engine.StepUntil([this] { return Level() != nullptr; }, 600);
        GameManager::Instance->LoadLevelWithIndex(level);
        engine.StepUntil([this] { return LevelReported(); }, 600);
        GameManager::Instance->StartCurrentLevel();
        engine.Step(kFrame);
    }
};

} // namespace drift::bench
