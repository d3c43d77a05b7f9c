// A wall ("CollisionBlock"): solid, the size of its cell.
#include "game/board/BoardPieces.h"
#include "game/board/PieceKit.h"

namespace board::pieces {

void RegisterWall(ScenePieceRegistry& registry) {
    registry.Add({.kind = "wall",
                  .stage = Stage::Cells,
                  .build = [](BoardBuild& b, drift::level::Cell c, const drift::level::Square&) {
                      AddSprite(*AddWall(b.board, b.At(c), "CollisionBlock"), "art/board/wall",
                                {2, 2}, kWall);
                  }});
}

} // namespace board::pieces
