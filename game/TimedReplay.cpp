/*
 * Plays one level from a list of timed moves by stepping the engine at a fixed 60 frames per
 * second, and reports how the play ended. PlayTimed hands a result record to a Play object, which
 * loads the level, starts it from the lobby, sends each move as a key press once the level clock
 * reaches its time, and then waits for a win, a loss or a stop. HeadlessGame supplies an engine
 * for such plays, with its own scratch data folder and the game brought to its lobby. The game
 * manager is a global instance, so the plays share its state.
 */
#include "game/TimedReplay.h"

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "game/Game.h"
#include "game/board/ScoreManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/player/Player.h"
#include "game/ui/UiController.h"
#include "game/ui/UiMainLobby.h"
#include "platform/DesktopServices.h"
#include "platform/PlatformSettings.h"
#include "platform/Services.h"

#include <fmt/format.h>

#include <cstdlib>
#include <stdexcept>

namespace drift::game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLoadFrames = 600;
// A slide ends within this.
constexpr int kSlideFrames = 60 * 10;
// No timed play lasts longer than this.
constexpr int kLevelFrames = 60 * 600;

int State() {
    GameManager* gm = GameManager::Instance;
    return gm ? gm->GameStateController().GetCurrentState() : -1;
}

// Returns null until the wanted level is in its lobby. Comparing the build index keeps a previous
// level that is still loaded from being taken for the new one.
LevelManager* LoadedLevel(int buildIndex) {
    GameManager* gm = GameManager::Instance;
    LevelManager* level = gm && !gm->IsLevelLoading ? gm->CurrentLevelManager() : nullptr;
    if (!level || State() != static_cast<int>(GameState::LOBBY)) return nullptr;
    const Scene* scene = level->gameObject().scene();
    return scene && scene->buildIndex() == buildIndex ? level : nullptr;
}

Key KeyOf(level::Direction d) {
    switch (d) {
    case level::Direction::Left:
        return Key::Left;
    case level::Direction::Right:
        return Key::Right;
    case level::Direction::Up:
        return Key::Up;
    case level::Direction::Down:
        return Key::Down;
    }
    return Key::Up;
}

// State of a single play. It writes through a reference to the caller's record, which must outlive
// it.
class Play {
public:
    Play(Engine& engine, TimedPlay& out) : engine_(engine), out_(out) {}

    void Step() {
        engine_.Step(kFrame);
        ++out_.frames;
    }

    // Steps until done() or the level is decided; false when the budget ran out first.
    template <class F> bool StepUntil(F done, int maxFrames) {
        // The test comes before the step, so a condition that already holds costs no frame, and
        // the test after the loop covers the last step. True can also mean the level was decided,
        // so callers ask Decided() afterwards.
        for (int i = 0; i < maxFrames; ++i) {
            if (Decided() || done()) return true;
            Step();
        }
        return Decided() || done();
    }

    // Also records the outcome in out_.end. A level that has gone away counts as decided but
    // leaves the end as it was. A loss reported by the score manager counts even before Result
    // says Lose.
    bool Decided() {
        LevelManager* level = level_.get();
        if (!level) return true;
        if (level->Result == LevelResult::Win) {
            out_.end = TimedPlay::End::Won;
            return true;
        }
        if (level->Result == LevelResult::Lose ||
            (level->scoreManager && level->scoreManager->checkLoseLevel())) {
            out_.end = TimedPlay::End::Lost;
            return true;
        }
        return false;
    }

    float Now() const { return level_ ? level_->LevelTime() : 0; }

    TimedPlay Run(int buildIndex, const std::vector<level::TimedMove>& moves,
                  const TimedPlayOptions& options) {
        GameManager* gm = GameManager::Instance;
        if (!gm) return out_;
        // These steps run before loading, so they change how many frames the engine has run when
        // the level begins.
        for (int i = 0; i < options.phaseFrames; ++i)
            Step();
        gm->LoadLevelWithIndex(buildIndex);
        for (int i = 0; i < kLoadFrames && !LoadedLevel(buildIndex); ++i)
            Step();
        level_ = LoadedLevel(buildIndex);
        if (!level_) return out_;
        player_ = level_->player.get();
        UiController* ui = gm->GetUiController();
        if (ui && ui->UiMainLobby)
            ui->UiMainLobby->OnClickBtnPlay();
        else
            gm->StartCurrentLevel();

        // The default outcome once the level has started; Decided() or a failed move overwrites
        // it.
        out_.end = TimedPlay::End::Stopped;
        for (const level::TimedMove& move : moves) {
            // The small tolerance absorbs float rounding in the clock: a move at 0.5 s is already
            // due at 0.49995 s, not one frame later.
            StepUntil([&] { return Now() + 1e-4f >= move.time; }, kLevelFrames);
            if (Decided()) return Finish();
            Player* player = player_.get();
            // A move that is due while the character takes no input ends the play at once; it is
            // not delayed, since later moves depend on its timing.
            if (!player || !player->isAcceptingMoveInput) {
                out_.end = TimedPlay::End::Dropped;
                return Finish();
            }
            Input::QueueKey(KeyOf(move.direction));
            Step();
            ++out_.moves;
        }
        if (moves.empty()) {
            out_.stopTime = Now();
        } else {
            // Sending the last key does not finish its slide, so the stop time is taken only when
            // the character accepts input again.
            const bool stopped =
                StepUntil([&] { return player_ && player_->isAcceptingMoveInput; }, kSlideFrames);
            // A winning slide ends in the level's decision, not in a stop.
            if (Decided()) return Finish();
            if (!stopped) {
                out_.end = TimedPlay::End::Unfinished;
                return Finish();
            }
            out_.stopTime = Now();
        }
        // Keeps the level running after the stop, since it can still be won or lost while the
        // character stands still. With a stop at 4 s and a hold of 2 s, it waits until 6 s.
        const float holdUntil = out_.stopTime + options.holdAfter;
        StepUntil([&] { return Now() >= holdUntil; }, kLevelFrames);
        Decided();
        return Finish();
    }

private:
    TimedPlay Finish() {
        out_.endTime = Now();
        return out_;
    }

    Engine& engine_;
    TimedPlay& out_;
    // Set by Run once the level has loaded; an empty reference later ends the play, and Now() then
    // gives 0.
    Ref<LevelManager> level_;
    Ref<Player> player_;
};

} // namespace

std::string TimedPlay::Describe() const {
    switch (end) {
    case End::Won:
        return fmt::format("won at {:.2f} s", endTime);
    case End::Lost:
        return fmt::format("lost at {:.2f} s after {} moves", endTime, moves);
    case End::Stopped:
        return fmt::format("not won after {} moves (stopped at {:.2f} s)", moves, stopTime);
    case End::Dropped:
        // The dropped move was not counted, hence the plus one: after 2 moves sent, move 3 is
        // named. An unfinished slide belongs to a move already counted, so it uses the count as it
        // is.
        return fmt::format("move {} was dropped at {:.2f} s: the character did not take input",
                           moves + 1, endTime);
    case End::Unfinished:
        return fmt::format("the slide of move {} never ended", moves);
    case End::NotLoaded:
        return "the level did not reach its lobby";
    }
    return {};
}

TimedPlay PlayTimed(Engine& engine, int buildIndex, const std::vector<level::TimedMove>& moves,
                    const TimedPlayOptions& options) {
    TimedPlay out;
    return Play(engine, out).Run(buildIndex, moves, options);
}

HeadlessGame::HeadlessGame(const std::filesystem::path& assets) {
    std::string pattern = (std::filesystem::temp_directory_path() / "drift-replay-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern then holds the name of the folder it
    // created.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a scratch data folder for the game");
    dataFolder_ = pattern;
    // The data folder and asset root are set before Install, which reads the level catalogue and
    // tables from that root.
    Files::SetDataFolder(dataFolder_);
    Assets::SetRoot(assets);
    Input::Reset();
    Input::SetScreenSize(540, 960);
    platform::PlatformSettings settings;
    settings.Set("ads", "none");
    settings.Set("offline", "true");
    services_ = platform::MakeDesktopServices(std::move(settings));
    engine_ = std::make_unique<Engine>();
    GameOptions options;
    options.headless = true;
    options.startOverlaySeconds = 0;
    Install(*engine_, options, *services_);
    // Gives up after 600 steps without throwing, which leaves ready_ false.
    for (int i = 0; i < kLoadFrames && !ready_; ++i) {
        engine_->Step(kFrame);
        GameManager* gm = GameManager::Instance;
        ready_ = gm && !gm->IsLevelLoading && gm->CurrentLevelManager() &&
                 State() == static_cast<int>(GameState::LOBBY);
    }
}

HeadlessGame::~HeadlessGame() {
    // The engine is destroyed before its data folder is removed. The error code overload keeps a
    // failed removal from throwing out of the destructor.
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataFolder_, ec);
}

} // namespace drift::game
