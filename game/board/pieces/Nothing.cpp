// No cell ('_', and everything off the grid): nothing is built, except an invisible wall (the
// "Rim", tagged "CollisionBlock") where a cell that can be entered borders it, so the grid's edge
// stops the character like a wall and an exit on the edge has something behind it.
#include "game/board/BoardPieces.h"
#include "game/board/PieceKit.h"
#include "game/level/Pieces.h"

namespace board::pieces {

namespace {

bool BesideAnOpenCell(const drift::level::Level& level, drift::level::Cell c) {
    for (auto d : drift::level::kDirections) {
        const auto layer = level.GroundAt(drift::level::Neighbour(c, d)).layer;
        if (layer != drift::level::Layer::None && layer != drift::level::Layer::Solid) return true;
    }
    return false;
}

} // namespace

void RegisterNothing(ScenePieceRegistry& registry) {
    registry.Add({.kind = "nothing",
                  .stage = Stage::Cells,
                  .build = [](BoardBuild& b, drift::level::Cell c, const drift::level::Square&) {
                      if (BesideAnOpenCell(b.level, c)) AddWall(b.board, b.At(c), "Rim");
                  }});
}

} // namespace board::pieces
