/*
 * Turns a text grid into a level and plays it on an engine of its own, so that tests can swipe,
 * step and look at the result frame by frame. Board loads a main scene and then the level scene,
 * and keeps pointers to the objects that tests read. Touches are queued and taken up by the next
 * step, so drags and swipes use up frames, and Move goes on stepping until the character can be
 * steered again. The free functions compare positions by cell or within a small tolerance.
 */
#pragma once
// A level scene built from a small grid text, played headless with the real level manager's
// per-frame check. Shared by the board and player tests.
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/board/GateScript.h"
#include "game/board/LevelBuilder.h"
#include "game/board/PushBox.h"
#include "game/board/ScoreManager.h"
#include "game/core/LevelManager.h"
#include "game/level/Level.h"
#include "game/player/Player.h"
#include "game/player/SwipeManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <variant>

namespace drift::test {

// Stands in for the in-game state: runs the level manager's check every frame.
class InGameDriver : public Behaviour {
public:
    // With this off, frames still run and objects still move, but the level manager's check is
    // skipped.
    bool running = true;
    void Update() override {
        if (!running) return;
        // Looked up every frame because the driver starts in the main scene, before a level
        // exists; until then the lookup gives null and the frame passes without a check.
        if (auto* level = FindObjectOfType<LevelManager>()) level->onUpdateInGame();
    }
};

class Board {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // inMainScene builds more of the main scene, which exists before the level's first step.
    explicit Board(const std::string& grid, const std::string& header = "name: Fixture\n",
                   std::function<void()> inMainScene = {})
        : Board(Parse(header + "\n" + grid), std::move(inMainScene)) {}

    explicit Board(const level::Level& source, std::function<void()> inMainScene = {}) {
        Log::SetQuiet(true);
        // A fixed seed makes every board play out the same way, whatever tests ran before it.
        Random::Seed(1);
        Input::Reset();
        Input::SetScreenSize(540, 960);
        level_ = std::make_shared<level::Level>(source);
        engine_ = std::make_unique<Engine>();
        auto lvl = level_;
        // The main scene's function keeps this, so a Board has to stay where it was built; its
        // destructor and unique_ptr member rule out moves and copies. The level's function holds
        // its own share of the level data.
        engine_->SetBuildList({{"Main",
                                [this, inMainScene](Scene&) {
                                    driver =
                                        GameObject::Create("Driver")->AddComponent<InGameDriver>();
                                    if (inMainScene) inMainScene();
                                }},
                               {"Level", [lvl](Scene&) { LevelBuilder::Build(*lvl); }}});
        engine_->LoadSceneAsync(0);
        // This step falls between the two loads, so the main scene's objects exist before those of
        // the level.
        engine_->Step(kFrame);
        engine_->LoadSceneAsync(1);
        // Lets the level load and start before the lookups below. A test's first Step is therefore
        // not the level's first frame.
        engine_->StepFrames(2);
        player = FindObjectOfType<Player>();
        level = FindObjectOfType<LevelManager>();
        score = FindObjectOfType<ScoreManager>();
        // Stays null when the scene has no level manager, and won() then answers false.
        gate = level ? level->gate.get() : nullptr;
    }
    ~Board() {
        // The engine goes first, while the level data is still held and the log is still quiet, so
        // nothing printed during teardown reaches the test output.
        engine_.reset();
        Input::Reset();
        Log::SetQuiet(false);
    }

    void Step(int frames = 1) { engine_->StepFrames(frames, kFrame); }
    // Rounds up to whole frames: 0.11 s is 6.6 frames and becomes 7, while an exact 6 stays 6
    // because slightly less than one is added.
    void StepSeconds(float s) { Step(static_cast<int>(s / kFrame + 0.999f)); }
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
        return engine_->StepUntil(done, maxFrames);
    }

    // A drag of the first finger, one frame per point after the touch-down.
    void Drag(std::initializer_list<Vec2> offsets, bool lift = true) {
        // The centre of the 540 by 960 screen. Offsets count from here, not from the point before,
        // so {100, 0} followed by {200, 0} ends 200 to the right.
        const Vec2 start{270, 480};
        Input::QueueTouch(0, start, TouchPhase::Began);
        Step();
        for (Vec2 o : offsets) {
            Input::QueueTouch(0, start + o, TouchPhase::Moved);
            Step();
        }
        if (lift) {
            // Lifts at the last point, so the release adds no movement. The list must not be empty
            // here.
            Input::QueueTouch(0, start + *(offsets.end() - 1), TouchPhase::Ended);
            Step();
        }
    }
    void Swipe(MovingDirection d) {
        // Each swipe takes three frames: touch, one move of 200 and lift. Up is positive y.
        switch (d) {
        case MovingDirection::LEFT:
            Drag({{-200, 0}});
            break;
        case MovingDirection::RIGHT:
            Drag({{200, 0}});
            break;
        case MovingDirection::UP:
            Drag({{0, 200}});
            break;
        case MovingDirection::DOWN:
            Drag({{0, -200}});
            break;
        default:
            break;
        }
    }
    // Swipes, then steps until the character has stopped and takes input again, or the level is
    // won or lost.
    bool Move(MovingDirection d, int maxFrames = 300) {
        Swipe(d);
        return StepUntil([this] { return player->isAcceptingMoveInput || won() || lost(); },
                         maxFrames);
    }

    bool won() const { return gate && gate->isHereAndGateOpen; }
    bool lost() const { return score && score->checkLoseLevel(); }
    level::Cell CellOf(const Transform& t) const {
        const Vec3 p = t.position();
        return level::WorldToCell(*level_, {p.x, p.y});
    }
    level::Cell playerCell() const { return CellOf(player->transform()); }
    Vec3 CellCentre(level::Cell c) const { return LevelBuilder::CellPosition(*level_, c); }
    float speed() const { return player->rgbd->speed(); }

    const level::Level& levelData() const { return *level_; }

    static level::Level Parse(const std::string& text) {
        auto parsed = level::Parse(text, "fixture.lvl");
        // Bad grid text throws with the parser's message, so the test ends before a scene is
        // built.
        if (auto* error = std::get_if<level::ParseError>(&parsed))
            throw std::runtime_error(error->Message());
        return std::get<level::Level>(parsed);
    }
    Engine& engine() { return *engine_; }

    InGameDriver* driver = nullptr;
    Player* player = nullptr;
    LevelManager* level = nullptr;
    ScoreManager* score = nullptr;
    GateScript* gate = nullptr;

private:
    std::shared_ptr<level::Level> level_;
    std::unique_ptr<Engine> engine_;
};

// The box standing on a cell, or null.
inline PushBox* BoxAt(const Board& b, level::Cell c) {
    for (auto* box : FindObjectsOfType<PushBox>(true))
        if (b.CellOf(box->transform()) == c) return box;
    return nullptr;
}

// Compares x and y separately and ignores z: 0.0005 off passes, 0.002 does not.
inline ::testing::AssertionResult Near(Vec3 a, Vec3 b) {
    if (std::abs(a.x - b.x) <= 1e-3f && std::abs(a.y - b.y) <= 1e-3f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}

inline ::testing::AssertionResult AtCell(const Board& b, level::Cell c) {
    const level::Cell at = b.playerCell();
    if (!(at == c))
        return ::testing::AssertionFailure() << "character at col " << at.col << " row " << at.row
                                             << ", expected col " << c.col << " row " << c.row;
    const Vec3 p = b.player->transform().position(), want = b.CellCentre(c);
    if (std::abs(p.x - want.x) > 1e-3f || std::abs(p.y - want.y) > 1e-3f)
        return ::testing::AssertionFailure() << "character off the cell centre by (" << p.x - want.x
                                             << ", " << p.y - want.y << ")";
    return ::testing::AssertionSuccess();
}

} // namespace drift::test
