// Drift's desktop entry point: reads the command line, wires the engine and runs the frames.
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Settings.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>

namespace {

struct Options {
    std::string dataDir;
    std::string assetsDir;
    bool headless = false;
    long frames = -1;
};

std::filesystem::path DefaultAssets(const char* argv0) {
    std::error_code ec;
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0);
    return exe.parent_path() / "assets";
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Drift: a slide-maze puzzle game"};
    Options opt;
    bool version = false;
    cli.add_flag("--version", version, "Print the version name and code, then exit");
    cli.add_option("--data-dir", opt.dataDir, "Folder for every stored value and file");
    cli.add_option("--assets", opt.assetsDir, "Folder of the game's assets (default: next to the program)");
    cli.add_flag("--headless", opt.headless, "Run without a window or audio device");
    cli.add_option("--frames", opt.frames, "Exit after this many frames");
    CLI11_PARSE(cli, argc, argv);

    if (version) {
        std::printf("Drift %s (%d)\n", DRIFT_VERSION_NAME, DRIFT_VERSION_CODE);
        return 0;
    }

    if (!opt.dataDir.empty()) drift::Files::SetDataFolder(opt.dataDir);
    drift::Assets::SetRoot(opt.assetsDir.empty() ? DefaultAssets(argv[0])
                                                : std::filesystem::path(opt.assetsDir));

    drift::Engine engine;
    engine.SetBuildList({{"Main", [](drift::Scene&) { drift::GameObject::Create("Main"); }}});
    engine.LoadSceneAsync(0);

    long frame = 0;
    while (!engine.quitRequested() && (opt.frames < 0 || frame < opt.frames)) {
        engine.Step(1.0f / 60.0f);
        ++frame;
        if (opt.frames < 0 && opt.headless) break; // nothing to show yet without a window
    }
    drift::Log::Info("Drift ran {} frames", frame);
    return 0;
}
