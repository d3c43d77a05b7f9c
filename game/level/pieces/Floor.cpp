// The floor: a plain cell that the character and boxes cross and stop on. Pieces of the OnFloor
// layer (the start, targets, boxes, enemies) stand on it. It changes nothing in a slide.
#include "game/level/Pieces.h"

namespace drift::level::pieces {

void RegisterFloor(PieceRegistry& registry) {
    registry.Add({.kind = "floor", .glyphs = ".", .layer = Layer::Floor});
}

} // namespace drift::level::pieces
