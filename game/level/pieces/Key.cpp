#include "game/level/pieces/Key.h"

#include "game/level/Pieces.h"
#include "game/level/Solver.h"

namespace drift::level::pieces {

namespace {

// A key the character can never reach would promise the player something the level keeps.
std::vector<ParseError> KeyOutOfReach(const Level& level) {
    std::vector<ParseError> out;
    const std::vector<Cell> keys = level.CellsOf(kKey);
    if (keys.empty()) return out;
    // On a level with enemies, the board without them: robots never change where a slide goes.
    const std::vector<bool> reachable =
        ReachableCells(NeedsTimedProof(level) ? WithoutTimedPieces(level) : level);
    for (const Cell& key : keys)
        if (!reachable[static_cast<std::size_t>(level.Index(key))])
            out.push_back(level.ErrorAt(key, "no slide ever reaches the key 'K'"));
    return out;
}

} // namespace

void RegisterKey(PieceRegistry& registry) {
    registry.Add({.kind = kKey,
                  .glyphs = "K",
                  .layer = Layer::OnFloor,
                  .place = [](const Level& level, Cell) -> std::optional<std::string> {
                      const std::vector<Cell> keys = level.CellsOf(kKey);
                      if (keys.size() < 2) return std::nullopt;
                      return "a second key 'K' (a level has one at most; the first is at " +
                             level.Where(keys.front()) + ")";
                  },
                  .check = KeyOutOfReach});
}

} // namespace drift::level::pieces
