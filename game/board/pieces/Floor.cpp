// A floor cell ("PlayBlock"): a small trigger at the cell centre, so a character or box resting
// on a cell overlaps that cell alone and "the cell last overlapped" is never ambiguous at a
// stop. Child 0 carries the tile's sprite, tinted white once the character has crossed it.
#include "engine/core/Object.h"
#include "game/board/Blocks.h"
#include "game/board/BoardPieces.h"
#include "game/board/PieceKit.h"

namespace board::pieces {

namespace {
constexpr float kFloorTriggerSize = 0.2f;
}

void RegisterFloor(ScenePieceRegistry& registry) {
    registry.Add({.kind = "floor",
                  .stage = Stage::Cells,
                  .build = [](BoardBuild& b, drift::level::Cell c, const drift::level::Square&) {
                      drift::GameObject* cell = Child(b.board, "PlayBlock", b.At(c));
                      cell->SetTag("PlayBlock");
                      AddBox(*cell, {kFloorTriggerSize, kFloorTriggerSize}, true);
                      cell->AddComponent<PlayBlock>();
                      AddFloorSprite(*Child(cell, "Sprite"));
                  }});
}

} // namespace board::pieces
