// The character's start ('@'): exactly one per level, on floor. The character itself is the
// slide rules' own mover, so the piece has no rule; it fills Level::start.
#include "game/level/Pieces.h"

namespace drift::level::pieces {

void RegisterStart(PieceRegistry& registry) {
    registry.Add({.kind = "start",
                  .glyphs = "@",
                  .layer = Layer::OnFloor,
                  .place = [](const Level& level, Cell) -> std::optional<std::string> {
                      const std::vector<Cell> starts = level.CellsOf("start");
                      if (starts.size() < 2) return std::nullopt;
                      return "a second character start '@' (the first is at " +
                             level.Where(starts.front()) + ")";
                  },
                  .finish = [](Level& level) -> std::optional<ParseError> {
                      const std::vector<Cell> starts = level.CellsOf("start");
                      if (starts.empty())
                          return ParseError{level.fileName, level.gridLine, 1,
                                            "no character start '@' on the grid"};
                      level.start = starts.front();
                      return std::nullopt;
                  }});
}

} // namespace drift::level::pieces
