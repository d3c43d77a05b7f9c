// No cell at all ('_'), for boards that are not rectangles. Like the grid's edge it stops a
// slide; the game builds an invisible wall there wherever something could reach it.
#include "game/level/Pieces.h"
#include "game/level/Rules.h"

namespace drift::level::pieces {

void RegisterNothing(PieceRegistry& registry) {
    registry.Add({.kind = "nothing",
                  .glyphs = "_",
                  .layer = Layer::None,
                  .rule = [](RuleSetup&) -> std::unique_ptr<GridRule> {
                      return std::make_unique<BlockingRule>('_');
                  }});
}

} // namespace drift::level::pieces
