#include "game/level/pieces/Escalator.h"

#include "game/level/Pieces.h"
#include "game/level/Rules.h"
#include "game/level/pieces/Box.h"

#include <algorithm>

namespace drift::level::pieces {

std::optional<Direction> EscalatorDirection(char glyph) {
    switch (glyph) {
    case '^':
        return Direction::Up;
    case 'v':
        return Direction::Down;
    case '<':
        return Direction::Left;
    case '>':
        return Direction::Right;
    default:
        return std::nullopt;
    }
}

namespace {

// The character takes the belt's direction; a box is never carried on the grid (levels do not
// put boxes and escalators together, see the checks below).
class EscalatorRule final : public GridRule {
public:
    explicit EscalatorRule(const Level& level) : level_(level) {}

    Entry Enter(SlideContext& slide, int) const override {
        if (slide.mover.character()) return Entry::Pass;
        slide.Doubt("pushes a box onto an escalator, which the slide rules do not model");
        return Entry::Block;
    }
    void Entered(SlideContext& slide, int cell) const override {
        if (!slide.mover.character()) return;
        if (auto d = EscalatorDirection(level_.squares[static_cast<size_t>(cell)].glyph))
            slide.direction = *d;
    }
    char Draw(const Rules&, const Position&, int cell) const override {
        return level_.squares[static_cast<size_t>(cell)].glyph;
    }

private:
    const Level& level_;
};

// Follows the way each escalator sends the character, over floor and what stands on floor;
// another escalator turns it. Any other piece ends the run (a wall stops it, the exit and spikes
// end the slide), so coming back to an escalator already passed is a slide that never ends.
std::optional<ParseError> NoEndlessLoops(Level& level) {
    auto glyph = [&](Cell c) { return level.squares[static_cast<size_t>(level.Index(c))].glyph; };
    for (const Cell& first : level.CellsOf(kEscalator)) {
        std::vector<Cell> passed;
        Cell at = first;
        Direction way = Direction::Up;
        while (true) {
            if (level.PieceAt(at).kind == kEscalator) {
                if (std::find(passed.begin(), passed.end(), at) != passed.end())
                    return level.ErrorAt(at, "escalators that send the character round in a "
                                             "circle for ever (back here from " +
                                                 level.Where(passed.back()) + ")");
                passed.push_back(at);
                way = *EscalatorDirection(glyph(at));
            }
            const Cell next = Neighbour(at, way);
            if (!level.Inside(next) || &level.GroundAt(next) != level.floor) break;
            at = next;
        }
    }
    return std::nullopt;
}

// What the physical belt does that the grid does not model.
std::vector<ParseError> BeltsAsTheGameRunsThem(const Level& level) {
    std::vector<ParseError> out;
    const std::vector<Cell> belts = level.CellsOf(kEscalator);
    if (belts.empty()) return out;
    // A belt carries a box it grabs, and the character pushing it follows in its own time.
    if (const std::vector<Cell> boxes = level.CellsOf(kBox); !boxes.empty())
        out.push_back(level.ErrorAt(boxes.front(), "a box in a level with escalators: the slide "
                                                   "rules do not model a box on a belt"));
    // A belt grabs what comes within a unit of its centre after a physics step (0.02 s). A
    // character at rest on a belt is carried back onto it unless one step of its slide takes it
    // that far (50 units per second); one that slides two units a step may pass a belt by.
    if (level.thrust < kSlowestSlideOffABelt || level.thrust >= kFastestSlideOverABelt)
        out.push_back(level.ErrorAt(
            belts.front(), "escalators need a thrust from 50 to below 99: a slower character at "
                           "rest on a belt cannot swipe off it, a faster one may pass over it"));
    return out;
}

} // namespace

void RegisterEscalator(PieceRegistry& registry) {
    registry.Add({.kind = kEscalator,
                  .glyphs = "^>v<",
                  .layer = Layer::OnFloor,
                  .finish = NoEndlessLoops,
                  .check = BeltsAsTheGameRunsThem,
                  .rule = [](RuleSetup& setup) -> std::unique_ptr<GridRule> {
                      return std::make_unique<EscalatorRule>(setup.level);
                  }});
}

} // namespace drift::level::pieces
