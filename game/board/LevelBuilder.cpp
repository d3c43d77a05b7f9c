#include "game/board/LevelBuilder.h"

#include "engine/core/Object.h"
#include "engine/gfx/Camera.h"
#include "game/board/BoardPieces.h"
#include "game/board/GateScript.h"
#include "game/board/PieceKit.h"
#include "game/board/ScoreManager.h"
#include "game/core/CameraController.h"
#include "game/core/LevelManager.h"
#include "game/enemies/HintFunction.h"
#include "game/enemies/TutorialManager.h"
#include "game/level/Pieces.h"
#include "game/player/Player.h"
#include "game/player/SwipeManager.h"

using namespace drift;
using drift::level::Cell;
using drift::level::Layer;
using drift::level::Level;

namespace LevelBuilder {

namespace {

const board::ScenePiece& SceneOf(const Level& level, const level::PieceType& piece, Cell at) {
    const board::ScenePiece* scene = board::ScenePieces().ByKind(piece.kind);
    if (!scene) {
        const char glyph = level.Inside(at) ? level.squares[level.Index(at)].glyph : '_';
        throw UnbuildablePiece(level.ErrorAt(at, std::string(piece.kind) + " '" + glyph +
                                                     "': this build has no scene for the piece"));
    }
    return *scene;
}

// The grid and a ring of cells around it, so the rim can close the edge.
template <class F> void ForEachCellAndRim(const Level& level, F&& f) {
    for (int row = -1; row <= level.height; ++row)
        for (int col = -1; col <= level.width; ++col)
            f(Cell{col, row});
}

} // namespace

Vec3 CellPosition(const Level& level, Cell cell) {
    const auto p = drift::level::CellToWorld(level, cell);
    return {p.x, p.y, 0};
}

GameObject* Build(const Level& level) {
    // Every piece has a scene before anything is made, so a level is built whole or not at all.
    for (const level::PieceType* piece : level.Kinds())
        SceneOf(level, *piece, level.CellsOf(piece->kind).front());
    SceneOf(level, *level.outside, {-1, -1});
    SceneOf(level, *level.floor, {-1, -1});

    GameObject* root = GameObject::Create(level.name.empty() ? level.fileName : level.name);
    board::BoardBuild build{level, root, board::Child(root, "Board")};
    const level::Square offGrid;
    auto square = [&](Cell c) -> const level::Square& {
        return level.Inside(c) ? level.squares[level.Index(c)] : offGrid;
    };

    // Stage by stage, every cell's ground and then what stands on it.
    for (board::Stage stage : {board::Stage::Cells, board::Stage::Fixed, board::Stage::Movers,
                               board::Stage::Character}) {
        auto buildIn = [&](const level::PieceType& piece, Cell c) {
            const board::ScenePiece& scene = SceneOf(level, piece, c);
            if (scene.stage == stage) scene.build(build, c, square(c));
        };
        ForEachCellAndRim(level, [&](Cell c) {
            const level::PieceType& ground = level.GroundAt(c);
            buildIn(ground, c);
            if (&level.PieceAt(c) != &ground) buildIn(level.PieceAt(c), c);
        });
    }

    for (const level::PieceType* piece : level.Kinds())
        if (const board::ScenePiece& scene = SceneOf(level, *piece, {-1, -1}); scene.finish)
            scene.finish(build);

    GameObject* swipeObject = board::Child(root, "SwipeManager");
    auto* swipe = swipeObject->AddComponent<SwipeManager>();

    GameObject* scoreObject = board::Child(root, "ScoreManager");
    auto* score = scoreObject->AddComponent<ScoreManager>();
    score->gate = build.exitGate;

    // The level's hint, off until the level manager switches it on for a load with the hint.
    GameObject* hintObject = board::Child(root, "HintFunction");
    auto* hint = hintObject->AddComponent<HintFunction>();
    hintObject->SetActive(false);
    TutorialManager* tutorial = TutorialManager::Build(build);

    // Last, so that every piece of the level exists when the manager reports the level loaded.
    auto* manager = root->AddComponent<LevelManager>();
    manager->swipeManager = swipe;
    manager->player = build.player;
    manager->scoreManager = score;
    manager->gate = build.exitGate;
    manager->tutorialNote = level.note;
    manager->hintFunction = hint;
    manager->tutorialManager = tutorial;

    if (auto* camera = Camera::main()) {
        const float w = static_cast<float>(level.width) * drift::level::kCellSize;
        const float h = static_cast<float>(level.height) * drift::level::kCellSize;
        camera->FitRect({-w / 2, -h / 2, w, h}, kBoardPlayArea, 0.5f);
    }
    return root;
}

} // namespace LevelBuilder
