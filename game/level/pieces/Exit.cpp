// The exit gate ('E'): exactly one per level, a dead end with one way in. Closed it stops the
// character like a wall; it opens the moment the last target is smashed (so a slide that
// smashes it may run on into the gate), and sliding into the open gate wins. A box never
// enters it, open or not, so a box always stops in front of it.
#include "game/level/Pieces.h"
#include "game/level/Rules.h"

namespace drift::level::pieces {

namespace {

constexpr std::string_view kExit = "exit";

class ExitRule final : public GridRule {
public:
    Entry Enter(SlideContext& slide, int) const override {
        const bool open = slide.rules.GoalsLeft(slide.position) == 0;
        return slide.mover.character() && open ? Entry::Stop : Entry::Block;
    }
    void Entered(SlideContext& slide, int) const override { slide.Win(); }
    char Draw(const Rules& rules, const Position& p, int) const override {
        return rules.GoalsLeft(p) == 0 ? 'O' : 'E';
    }
};

std::optional<ParseError> OneDeadEnd(Level& level) {
    const std::vector<Cell> exits = level.CellsOf(kExit);
    if (exits.empty())
        return ParseError{level.fileName, level.gridLine, 1, "no exit 'E' on the grid"};
    const Cell exit = exits.front();
    // An open gate is a small trigger a box would slide over; with one way in, a box always
    // stops in front of the gate and the character can only enter it, never pass it.
    int ways = 0;
    for (Direction d : kDirections) {
        const Layer l = level.GroundAt(Neighbour(exit, d)).layer;
        if (l != Layer::Solid && l != Layer::None) ++ways;
    }
    if (ways != 1)
        return level.ErrorAt(exit, "the exit 'E' must be a dead end with one way in (it has " +
                                       std::to_string(ways) + ")");
    level.exit = exit;
    return std::nullopt;
}

} // namespace

void RegisterExit(PieceRegistry& registry) {
    registry.Add({.kind = kExit,
                  .glyphs = "E",
                  .layer = Layer::Ground,
                  .edgeOk = true,
                  .place = [](const Level& level, Cell) -> std::optional<std::string> {
                      const std::vector<Cell> exits = level.CellsOf(kExit);
                      if (exits.size() < 2) return std::nullopt;
                      return "a second exit 'E' (the first is at " + level.Where(exits.front()) +
                             ")";
                  },
                  .finish = OneDeadEnd,
                  .rule = [](RuleSetup&) -> std::unique_ptr<GridRule> {
                      return std::make_unique<ExitRule>();
                  }});
}

} // namespace drift::level::pieces
