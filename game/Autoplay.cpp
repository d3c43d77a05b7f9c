// Headless autoplay: plays levels of the build list through the real game (lobby, play, the
// hint table's swipes as soon as the character takes input, the real win) and reports. A level
// with enemies is played with its timed solution instead, each swipe at its time.
#include "game/Game.h"
#include "game/TimedReplay.h"

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/level/Catalogue.h"
#include "game/level/HintTable.h"
#include "game/level/Pieces.h"
#include "game/player/Player.h"
#include "game/services/Analytics.h"
#include "game/services/GameService.h"
#include "game/ui/UiController.h"
#include "game/ui/UiLose.h"
#include "game/ui/UiMainLobby.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

namespace drift::game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLoadFrames = 600;     // 10 s of game time for a level to load and report
constexpr int kMoveFrames = 60 * 20; // a single slide ends long before this
constexpr int kEndFrames = 60 * 5;   // after the last move: the win and the end screen
constexpr float kSwipePixels = 200;

struct Outcome {
    bool passed = false;
    std::string detail;
    int moves = 0;
    long frames = 0;
    bool timed = false;
};

bool StepUntil(Engine& engine, const std::function<bool()>& done, int maxFrames, long& frames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        engine.Step(kFrame);
        ++frames;
    }
    return done();
}

LevelManager* Level() {
    GameManager* gm = GameManager::Instance;
    return gm && !gm->IsLevelLoading ? gm->CurrentLevelManager() : nullptr;
}

int State() {
    GameManager* gm = GameManager::Instance;
    return gm ? gm->GameStateController().GetCurrentState() : -1;
}

// A one-finger drag from the middle of the screen, as a player makes it.
void Swipe(Engine& engine, level::Direction d, long& frames) {
    Vec2 delta;
    switch (d) {
    case level::Direction::Left:
        delta = {-kSwipePixels, 0};
        break;
    case level::Direction::Right:
        delta = {kSwipePixels, 0};
        break;
    case level::Direction::Up:
        delta = {0, kSwipePixels};
        break;
    case level::Direction::Down:
        delta = {0, -kSwipePixels};
        break;
    }
    const Vec2 start{Input::screenWidth() / 2.0f, Input::screenHeight() / 2.0f};
    Input::QueueTouch(0, start, TouchPhase::Began);
    engine.Step(kFrame);
    Input::QueueTouch(0, start + delta, TouchPhase::Moved);
    engine.Step(kFrame);
    Input::QueueTouch(0, start + delta, TouchPhase::Ended);
    engine.Step(kFrame);
    frames += 3;
}

bool InLobbyOf(int index) {
    LevelManager* level = Level();
    const Scene* scene = level ? level->gameObject().scene() : nullptr;
    return scene && scene->buildIndex() == index && State() == static_cast<int>(GameState::LOBBY);
}

// Starts the level from its lobby, as a tap on play does.
bool StartFromLobby(Engine& engine, GameManager& gm, long& frames) {
    UiController* ui = gm.GetUiController();
    if (ui && ui->UiMainLobby)
        ui->UiMainLobby->OnClickBtnPlay();
    else
        gm.StartCurrentLevel();
    engine.Step(kFrame);
    ++frames;
    return State() == static_cast<int>(GameState::IN_GAME);
}

// Failed plays before the winning one: resets from the in-game state, then losses; each leaves
// the game in the level's lobby again.
std::string Fail(Engine& engine, GameManager& gm, int index, int resets, int losses, long& frames) {
    for (int i = 0; i < resets + losses; ++i) {
        if (!StepUntil(
                engine, [&] { return InLobbyOf(index); }, kLoadFrames, frames))
            return "the level did not reach the lobby";
        if (!StartFromLobby(engine, gm, frames)) return "play did not start";
        UiController* ui = gm.GetUiController();
        if (i < resets) {
            // What the in-game bar's reset does (the bar adds its sounds).
            gm.ResetLevel();
        } else {
            LevelManager* level = Level();
            if (!level) return "the level went away";
            level->EndGame(LevelResult::Lose);
            if (!StepUntil(
                    engine, [] { return State() == static_cast<int>(GameState::END_GAME); },
                    kEndFrames, frames))
                return "lost, but the end never came";
            // The lose screen's retry; without one the game opens the level again by itself.
            if (ui && ui->UiLose) {
                if (!StepUntil(
                        engine, [&] { return ui->UiLose->IsShow(); }, kEndFrames, frames))
                    return "lost, but the lose screen never came";
                ui->UiLose->OnClickBtnRetry();
            }
        }
    }
    return {};
}

// The failed plays autoplay was asked for, from the level's lobby; empty when they all went.
std::string FailFirst(Engine& engine, int index, const GameOptions& options, long& frames) {
    if (options.autoplayResets + options.autoplayLosses == 0) return {};
    GameManager* gm = GameManager::Instance;
    if (!gm) return "no game manager";
    if (!InLobbyOf(index)) gm->LoadLevelWithIndex(index);
    return Fail(engine, *gm, index, options.autoplayResets, options.autoplayLosses, frames);
}

Outcome PlayLevel(Engine& engine, int index, const level::HintLine* hint) {
    Outcome out;
    GameManager* gm = GameManager::Instance;
    if (!gm) return {false, "no game manager"};
    if (!hint) return {false, "no line in the hint table"};

    // The lobby of this very level is the starting point; after a win the record already names
    // the next level while the old scene is still loaded, so anything else is loaded afresh.
    LevelManager* current = Level();
    const Scene* scene = current ? current->gameObject().scene() : nullptr;
    if (!scene || scene->buildIndex() != index || State() != static_cast<int>(GameState::LOBBY))
        gm->LoadLevelWithIndex(index);
    const bool loaded = StepUntil(
        engine, [&] { return Level() && State() == static_cast<int>(GameState::LOBBY); },
        kLoadFrames, out.frames);
    if (!loaded) return {false, "the level did not reach the lobby"};
    const Scene* built = Level()->gameObject().scene();
    if (!built || built->buildIndex() != index) return {false, "the level could not be built"};

    if (!StartFromLobby(engine, *gm, out.frames)) return {false, "play did not start"};

    LevelManager* level = Level();
    Player* player = level ? level->player.get() : nullptr;
    if (!player) return {false, "the level has no character"};
    auto decided = [&] { return level->Result != LevelResult::NotDecided; };

    for (level::Direction d : hint->directionList) {
        if (decided()) break;
        if (!StepUntil(
                engine, [&] { return player->isAcceptingMoveInput || decided(); }, kMoveFrames,
                out.frames))
            return {false, "move " + std::to_string(out.moves + 1) + " never ended", out.moves,
                    out.frames};
        if (decided()) break;
        Swipe(engine, d, out.frames);
        ++out.moves;
    }
    StepUntil(engine, decided, kEndFrames, out.frames);
    if (level->Result != LevelResult::Win) {
        out.detail = level->Result == LevelResult::Lose
                         ? "lost"
                         : "not won after " + std::to_string(out.moves) + " of " +
                               std::to_string(hint->directionList.size()) + " moves";
        return out;
    }
    if (!StepUntil(
            engine, [] { return State() == static_cast<int>(GameState::END_GAME); }, kEndFrames,
            out.frames))
        return {false, "won, but the end screen never came", out.moves, out.frames};
    out.passed = true;
    return out;
}

// A level with pieces on their own timing, with the swipes of its timed solution.
Outcome PlayLevelTimed(Engine& engine, int index, const level::Level& level) {
    Outcome out;
    out.timed = true;
    if (level.timed.empty()) {
        out.detail = "it needs a timed solution and has none";
        return out;
    }
    const TimedPlay play = PlayTimed(engine, index, level.timed);
    out.frames = play.frames;
    out.moves = play.moves;
    if (!play.won()) {
        out.detail = play.Describe() + " with its timed solution";
        return out;
    }
    if (!StepUntil(
            engine, [] { return State() == static_cast<int>(GameState::END_GAME); }, kEndFrames,
            out.frames))
        return {false, "won, but the end screen never came", out.moves, out.frames, true};
    out.passed = true;
    return out;
}

} // namespace

int RunAutoplay(Engine& engine, const GameOptions& options) {
    const auto hintPath = level::HintTablePath(Assets::Root());
    level::HintTable hints;
    if (auto text = level::ReadText(hintPath)) {
        if (auto error = level::ParseHintTable(*text, hintPath.filename().string(), hints)) {
            std::printf("%s\n", error->Message().c_str());
            return 1;
        }
    } else {
        std::printf("%s: cannot be read\n", hintPath.string().c_str());
        return 1;
    }

    long frames = 0;
    if (!StepUntil(
            engine, [] { return Level() && State() == static_cast<int>(GameState::LOBBY); },
            kLoadFrames, frames)) {
        std::printf("the game never reached the lobby\n");
        return 1;
    }
    // The services have settled (analytics on, or off for good), so every play is reported. The
    // platform answers from a worker thread, so this waits in real time too (at most 5 s).
    const auto settleBy = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        GameService* services = GameService::Instance();
        if (!services || services->checkState == ServicesCheck::Error ||
            services->AnalyticsInitialized || std::chrono::steady_clock::now() > settleBy)
            break;
        engine.Step(kFrame);
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A run meant for drift-events says why its event log stays empty.
    if (GameService* services = GameService::Instance();
        !services || !services->AnalyticsInitialized)
        Log::Info("Autoplay: analytics is off for this run, no events are recorded");
    else if (!Analytics::HasConsent())
        Log::Info("Autoplay: the player of this data folder has not consented to analytics "
                  "(\"ads_consent\"), no events are recorded");

    const int levels = engine.sceneCountInBuildSettings() - 1;
    const int first = options.firstLevel < 1 ? 1 : options.firstLevel;
    const int last =
        options.lastLevel < 0 || options.lastLevel > levels ? levels : options.lastLevel;
    if (first > last) {
        std::printf("no level in %d-%d (the build has %d)\n", options.firstLevel, options.lastLevel,
                    levels);
        return 1;
    }

    // The levels as the game reads them, for their timed solutions.
    const level::Catalogue catalogue = level::LoadCatalogue(Assets::Root());
    auto timedLevel = [&](int index) -> const level::Level* {
        const size_t i = static_cast<size_t>(index - 1);
        if (i >= catalogue.levels.size() || !catalogue.levels[i].level) return nullptr;
        const level::Level& l = *catalogue.levels[i].level;
        return level::NeedsTimedProof(l) ? &l : nullptr;
    };

    int passed = 0, failed = 0;
    const auto started = std::chrono::steady_clock::now();
    long totalFrames = 0;
    for (int index = first; index <= last; ++index) {
        long failFrames = 0;
        const std::string failure = FailFirst(engine, index, options, failFrames);
        const level::Level* timed = timedLevel(index);
        Outcome o = !failure.empty() ? Outcome{false, failure}
                    : timed          ? PlayLevelTimed(engine, index, *timed)
                                     : PlayLevel(engine, index, hints.ForLevel(index));
        o.frames += failFrames;
        Scene* scene = engine.GetSceneByBuildIndex(index);
        const std::string name = scene ? scene->name() : "?";
        const double gameSeconds = static_cast<double>(o.frames) * kFrame;
        totalFrames += o.frames;
        if (o.passed) {
            ++passed;
            std::printf("level %d %s: passed, %d moves%s, %.2f s of play\n", index, name.c_str(),
                        o.moves, o.timed ? " timed" : "", gameSeconds);
        } else {
            ++failed;
            std::printf("level %d %s: FAILED, %s\n", index, name.c_str(), o.detail.c_str());
        }
        std::fflush(stdout);
    }
    const double real =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double played = static_cast<double>(totalFrames) * kFrame;
    Log::Info("Autoplay: {:.1f} s of play in {:.3f} s ({:.0f}x real time)", played, real,
              real > 0 ? played / real : 0.0);
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}

} // namespace drift::game
