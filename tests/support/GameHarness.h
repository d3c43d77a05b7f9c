#pragma once
// Plays the real game headless inside a test: a scratch data folder, fresh settings, scripted
// fakes for every outside service, the engine with the game's scenes installed, frames of
// 1/60 s, touches and keys, and access to objects and stored values.
//
//   drift::test::GameHarness game;          // installs the game and loads the main scene
//   game.StepUntil([&] { return ...; });
//   game.SwipeRight();
//   EXPECT_TRUE(game.HasDataFile("wonList.json"));
//   game.fakes().ads().PayOut();            // a service's answer, delivered at the next frame
//
// Prepare stored data before the game starts with HarnessOptions{.install = false}, then
// write files or settings and call Install().
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/Game.h"
#include "game/core/Types.h"
#include "platform/FakeServices.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class GameManager;

namespace drift {
class Settings;
}

namespace drift::test {

struct HarnessOptions {
    // Install the game and load the main scene at construction.
    bool install = true;
    // Passed to Install; headless is always set. No start overlay unless a test asks for one.
    game::GameOptions game{.startOverlaySeconds = 0};
    // Assets folder; empty means the build folder's copy, or the source folder's when the
    // build has not copied them.
    std::filesystem::path assets;
    // When set, the game sees only these levels, in this order, instead of the shipped ones:
    // (file name, text) pairs written with their list into a scratch copy of the assets.
    std::vector<std::pair<std::string, std::string>> levels;
    std::uint64_t seed = 1;
    // Console output of the game's log: warnings and errors only unless told otherwise.
    bool verboseLog = false;
    // Leave the advert consent unanswered, as on a fresh install; by default the player said
    // yes to personalised adverts before, so no consent popup stands in the way.
    bool askAdConsent = false;
};

// A build of `count` one-slide levels named L1, L2 ...: the character, a target and the exit.
HarnessOptions SmallLevels(int count);

class GameHarness {
public:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kScreenWidth = 540;
    static constexpr int kScreenHeight = 960;

    explicit GameHarness(HarnessOptions options = {});
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    Engine& engine() { return *engine_; }
    // The outside services the game was given: script their answers, read what was asked.
    platform::FakeServices& fakes() { return *fakes_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    const std::filesystem::path& assets() const { return assets_; }
    Settings& settings();

    // Installs the game (build list, start-up hook, main scene load) when the options deferred it.
    void Install();
    // Quits the game (the engine and the stores closed, as at exit) and starts it again on the
    // same data folder, with fresh fakes: what a player sees after closing and reopening it.
    void Restart();
    bool installed() const { return installed_; }

    // Frames of 1/60 s of real time.
    void Step(int frames = 1);
    // Enough frames to cover the given seconds at time scale 1.
    void StepSeconds(float seconds);
    // Steps until the condition holds (checked before each frame); false when the budget ran out.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600);

    // The game flow.
    GameManager* gameManager() const;
    // The current state of the game's state machine, -1 before the first.
    int state() const;
    // Steps until a level scene has reported and the lobby is up.
    bool WaitForLobby(int maxFrames = 600);
    // Steps until the game services have started analytics and the remote configuration took
    // its defaults (a few frames after the start), so events are sent and remote values read.
    bool WaitForServices(int maxFrames = 60);
    // Lobby to play through the lobby's play handler (or the game manager when there is no
    // lobby); steps a frame.
    void Play();
    // From the lobby: plays the current level, has its level manager decide the result and
    // steps until the end-game state; false when it never came.
    bool Finish(LevelResult result);
    // On the win screen: collects its coins and waits for the next level's lobby; false when no
    // win screen is shown or the lobby never came.
    bool CollectWin();

    // A one-finger drag from the middle of the screen, delivered over a few frames. Pixels are
    // screen pixels with y growing upward.
    void Swipe(Vec2 delta);
    void SwipeLeft(float pixels = 200) { Swipe({-pixels, 0}); }
    void SwipeRight(float pixels = 200) { Swipe({pixels, 0}); }
    void SwipeUp(float pixels = 200) { Swipe({0, pixels}); }
    void SwipeDown(float pixels = 200) { Swipe({0, -pixels}); }
    // Touch down and up at a point of the screen (pixels, origin bottom left).
    void Tap(Vec2 pixels);
    // The same with the point given in 0..1 of the screen's width and height.
    void TapViewport(Vec2 viewport01);
    void PressKey(Key key);
    // Taps the middle of a widget (an object with a RectTransform under a canvas) as a finger
    // would. False when the object has no rectangle.
    bool TapObject(GameObject& widget);
    // The same for the first object of that name, active or not; false when there is none.
    bool TapObject(const std::string& name);

    // Objects of the loaded scenes (and the ones surviving loads), inactive ones included.
    template <class T> T* Find(bool includeInactive = true) const {
        return FindObjectOfType<T>(includeInactive);
    }
    template <class T> std::vector<T*> FindAll(bool includeInactive = true) const {
        return FindObjectsOfType<T>(includeInactive);
    }
    GameObject* FindByName(const std::string& name, bool includeInactive = true) const;
    GameObject* FindWithTag(const std::string& tag) const;
    // Build indexes of the loaded scenes, main scene first.
    std::vector<int> LoadedSceneIndexes() const;

    // Files of the data folder.
    std::filesystem::path DataFile(const std::string& name) const;
    bool HasDataFile(const std::string& name) const;
    std::optional<std::string> ReadDataFile(const std::string& name) const;
    void WriteDataFile(const std::string& name, const std::string& bytes) const;

    // Where the shipped assets live in the source tree.
    static std::filesystem::path SourceAssets();

private:
    HarnessOptions options_;
    std::filesystem::path dataFolder_;
    std::filesystem::path assets_;
    std::filesystem::path scratchAssets_;
    // Before the engine: the game's services must outlive it.
    std::unique_ptr<platform::FakeServices> fakes_;
    std::unique_ptr<Engine> engine_;
    bool installed_ = false;
};

} // namespace drift::test
