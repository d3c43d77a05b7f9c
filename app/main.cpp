// Drift's desktop entry point: reads the command line, wires the engine and runs the frames.
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/FilesWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/sdl/DesktopRunner.h"
#include "game/Game.h"
#include "platform/DesktopServices.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Resolves the running binary through the kernel's link, so a program at /opt/drift/drift finds
// /opt/drift/assets from whatever folder it is started in. If the link can't be resolved, argv[0]
// is taken relative to the current folder.
std::filesystem::path DefaultAssets(const char* argv0) {
    std::error_code ec;
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0);
    return exe.parent_path() / "assets";
}

// "A-B" with 1 <= A <= B, or a single level "A".
bool ParseLevelRange(const std::string& text, int& first, int& last) {
    int a = 0, b = 0;
    char dash = 0, extra = 0;
    // The number of conversions tells the forms apart: "3" gives 1, "3-7" gives 3, and "3-7x"
    // gives 4 because the last %c catches whatever follows the range. "3-" gives 2 and is refused
    // too.
    int n = std::sscanf(text.c_str(), "%d%c%d%c", &a, &dash, &b, &extra);
    if (n == 1)
        b = a;
    else if (n != 3 || dash != '-')
        return false;
    if (a < 1 || b < a) return false;
    // Written only once both checks have passed, so a refused text leaves the caller's values as
    // they were.
    first = a;
    last = b;
    return true;
}

// A data folder of its own for one run, removed when the run is over: queued saves written and
// the settings closed first. Declared before the services and the engine so it goes last.
struct ScratchDataFolder {
    std::filesystem::path path;
    bool Make() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "drift-autoplay-XXXXXX").string();
        // mkdtemp replaces the X's in place, hence the writable buffer. The path is stored only on
        // success, so after a failure the destructor has nothing to remove.
        if (!::mkdtemp(pattern.data())) {
            std::fprintf(stderr, "cannot make a scratch data folder: %s\n", std::strerror(errno));
            return false;
        }
        path = pattern;
        return true;
    }
    ~ScratchDataFolder() {
        // Empty when Make was not called or failed: a run on the player's own or a named folder
        // then deletes nothing.
        if (path.empty()) return;
        // A save still queued could otherwise write into the folder while it is being removed.
        drift::Files::Writer::Main().Drain();
        drift::Settings::ResetMain();
        // With an error code a failed removal doesn't throw, which out of a destructor would end
        // the program; the folder just stays behind.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

} // namespace

// Returns 2 for a bad --levels or service setting, 1 when no scratch folder can be made, and
// otherwise what the parser or the chosen runner returns.
int main(int argc, char** argv) {
    CLI::App cli{"Drift: a slide-maze puzzle game"};
    drift::sdl::DesktopOptions run;
    drift::game::GameOptions game;
    std::string dataDir, assetsDir, levels;
    std::vector<std::string> serviceSettings;
    bool version = false;
    cli.add_flag("--version", version, "Print the version name and code, then exit");
    cli.add_option("--data-dir", dataDir, "Folder for every stored value and file");
    cli.add_option("--assets", assetsDir,
                   "Folder of the game's assets (default: next to the program)");
    cli.add_flag("--headless", run.headless, "Run without a window or audio device");
    cli.add_option("--frames", run.frames, "Exit after this many frames")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--screenshot", run.screenshot,
                   "Write the last frame as PNG (with --headless it is drawn offscreen)");
    cli.add_option("--level", game.startLevel, "Start this level (from 1) at once")
        ->check(CLI::Validator(
            [](const std::string& text) {
                // CLI11 takes an empty string as valid and any other as the error message, so "0"
                // is refused with the text below.
                int n = 0;
                return std::sscanf(text.c_str(), "%d", &n) == 1 && n >= 1
                           ? std::string()
                           : "levels are numbered from 1, got " + text;
            },
            "LEVEL"));
    cli.add_flag("--autoplay", game.autoplay,
                 "Play levels headless with the hint table's moves and report");
    cli.add_option("--levels", levels, "Levels to autoplay, A-B");
    cli.add_option("--resets", game.autoplayResets,
                   "With --autoplay: start and reset each level this many times before winning it")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--losses", game.autoplayLosses,
                   "With --autoplay: start and lose each level this many times before winning it")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--splash", game.startOverlaySeconds,
                   "Seconds the start overlay shows before it fades (0: none)")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--debug", run.debug, "Draw debug overlays and log every touch");
    std::string adsMode;
    cli.add_option("--ads", adsMode,
                   "The desktop advert network: fill (every advert fills), none (nothing fills), "
                   "flaky (half fill, some fail to show) or offline (no internet)")
        ->check(CLI::IsMember({"fill", "none", "flaky", "offline"}));
    cli.add_option("--set", serviceSettings,
                   "Set a service setting, KEY=VALUE (over services.json in the data folder and "
                   "DRIFT_KEY in the environment); repeatable");
    // Returns from main on a parse error and also after printing --help, so nothing below has
    // touched a folder by then.
    CLI11_PARSE(cli, argc, argv);

    if (version) {
        std::printf("Drift %s (%d)\n", DRIFT_VERSION_NAME, DRIFT_VERSION_CODE);
        return 0;
    }
    if (!levels.empty() && !ParseLevelRange(levels, game.firstLevel, game.lastLevel)) {
        std::fprintf(stderr, "--levels: expected A-B with 1 <= A <= B, got \"%s\"\n",
                     levels.c_str());
        return 2;
    }

    // "--ads none" becomes "ads=none" at the front of the list, ahead of every --set entry.
    if (!adsMode.empty()) serviceSettings.insert(serviceSettings.begin(), "ads=" + adsMode);

    // Autoplay stores progress as it plays; without --data-dir it must not touch the player's own.
    ScratchDataFolder scratchData;
    if (game.autoplay && dataDir.empty()) {
        if (!scratchData.Make()) return 1;
        dataDir = scratchData.path.string();
    }
    // Has to come before the settings are loaded below, since their file is looked up in the data
    // folder.
    if (!dataDir.empty()) drift::Files::SetDataFolder(dataDir);
    drift::Assets::SetRoot(assetsDir.empty() ? DefaultAssets(argv[0])
                                             : std::filesystem::path(assetsDir));

    // The outside services, built before the engine so that they outlive it.
    std::unique_ptr<drift::platform::Services> services;
    try {
        services = drift::platform::MakeDesktopServices(drift::platform::PlatformSettings::Load(
            drift::Files::DataFolder() / drift::platform::PlatformSettings::kFileName,
            [](const char* name) { return std::getenv(name); }, serviceSettings));
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "--set: %s\n", e.what());
        return 2;
    }

    game.headless = run.headless || game.autoplay;
    game.debugOverlays = run.debug;
    // Every return from here destroys the engine first, then the services, then the scratch
    // folder.
    drift::Engine engine;
    drift::game::Install(engine, game, *services);
    // Autoplay never reaches the desktop runner, so --frames and --screenshot have no effect with
    // it.
    if (game.autoplay) return drift::game::RunAutoplay(engine, game);
    return drift::sdl::RunDesktop(engine, run);
}
