#pragma once
// The scene half of the piece registry: how each kind of board piece is built into a level
// scene (objects, colliders, tags, art). Registered under the kind names of the level half
// (game/level/Pieces.h), one file per piece in game/board/pieces/, each defining
// `void Register<File>(ScenePieceRegistry&)`. LevelBuilder asks it and knows no piece by name.
#include "engine/core/Math.h"
#include "game/level/Level.h"

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace drift {
class GameObject;
}
class GateScript;
class Player;

namespace board {

// The level scene while it is being built.
struct BoardBuild {
    const drift::level::Level& level;
    drift::GameObject* root;  // the level's root, named after it
    drift::GameObject* board; // "Board": every piece of the grid
    // Filled by the start and exit pieces; the level manager is wired to them.
    Player* player = nullptr;
    GateScript* exitGate = nullptr;

    drift::Vec3 At(drift::level::Cell c) const;
};

// When a piece is built. Stage by stage, each cell of the grid and its rim in reading order:
// the cell's ground, then what stands on it. Ground first, then what stands still, what moves,
// and the character last.
enum class Stage : std::uint8_t { Cells, Fixed, Movers, Character };

struct ScenePiece {
    std::string_view kind{};
    Stage stage = Stage::Fixed;
    // Builds the piece on one cell. For an off-grid cell of the rim the square is a default one.
    void (*build)(BoardBuild& build, drift::level::Cell cell,
                  const drift::level::Square& square) = nullptr;
    // Once every cell is built, for a kind the level holds: what ties its pieces together
    // (the enemies' level script).
    void (*finish)(BoardBuild& build) = nullptr;
};

class ScenePieceRegistry {
public:
    // A kind registered twice is a programming error: throws std::logic_error.
    void Add(ScenePiece piece);
    const ScenePiece* ByKind(std::string_view kind) const;

private:
    std::vector<std::unique_ptr<ScenePiece>> pieces_;
    std::unordered_map<std::string_view, const ScenePiece*> byKind_;
};

// The scene builders of this build, registered on first use.
const ScenePieceRegistry& ScenePieces();

} // namespace board
