// A wall: stops the character and boxes on the cell before it.
#include "game/level/Pieces.h"
#include "game/level/Rules.h"

namespace drift::level::pieces {

void RegisterWall(PieceRegistry& registry) {
    registry.Add({.kind = "wall",
                  .glyphs = "#",
                  .layer = Layer::Solid,
                  .rule = [](RuleSetup&) -> std::unique_ptr<GridRule> {
                      return std::make_unique<BlockingRule>('#');
                  }});
}

} // namespace drift::level::pieces
