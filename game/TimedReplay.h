#pragma once
// Playing a level of the build list through the real game with a timed solution: each swipe is
// made in the first frame whose level time has reached the move's time. Used by the headless
// autoplay, by drift-levels to prove enemy levels, and by its search for timed solutions.
#include "game/level/Level.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace drift {
class Engine;
}
namespace drift::platform {
struct Services;
}

namespace drift::game {

struct TimedPlayOptions {
    // Idle frames before the level is asked for. Frames of 1/60 s meet physics steps of 0.02 s
    // in six ways; these shift which one the level starts with.
    int phaseFrames = 0;
    // After the last swipe has stopped, the character must live this many seconds more.
    float holdAfter = 0;
};

struct TimedPlay {
    enum class End {
        Won,        // the level was won
        Lost,       // the character died
        Stopped,    // every swipe was made, the character stopped and lived; the level goes on
        Dropped,    // at a move's time the character did not take input (the swipe is lost)
        Unfinished, // the last slide never ended
        NotLoaded,  // the level did not reach its lobby
    };
    End end = End::NotLoaded;
    int moves = 0;      // swipes made
    float stopTime = 0; // level time the character took input again after its last swipe
    float endTime = 0;  // level time when the play ended
    long frames = 0;    // frames stepped, loading included
    bool won() const { return end == End::Won; }
    // "lost at 3.42 s after move 2" and the like.
    std::string Describe() const;
};

// Loads level `buildIndex` afresh, starts play at once from its lobby and makes the swipes.
TimedPlay PlayTimed(Engine& engine, int buildIndex, const std::vector<level::TimedMove>& moves,
                    const TimedPlayOptions& options = {});

// The whole game headless in a scratch data folder, for tools that play levels through it, on
// the desktop services with no adverts and no network. One at a time (the engine is one per
// process).
class HeadlessGame {
public:
    explicit HeadlessGame(const std::filesystem::path& assets);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    Engine& engine() { return *engine_; }
    // False when the game never reached its first lobby.
    bool ready() const { return ready_; }

private:
    std::filesystem::path dataFolder_;
    // Before the engine: the game's services must outlive it.
    std::unique_ptr<platform::Services> services_;
    std::unique_ptr<Engine> engine_;
    bool ready_ = false;
};

} // namespace drift::game
