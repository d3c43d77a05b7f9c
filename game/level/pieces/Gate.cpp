#include "game/level/pieces/Gate.h"

#include "game/level/Pieces.h"
#include "game/level/pieces/Flags.h"

#include <algorithm>

namespace drift::level::pieces {

namespace {

std::optional<ParseError> ReadGate(HeaderLine& line) {
    const std::vector<Token>& t = line.tokens();
    GateLeaves leaves = GateLeaves::Auto;
    if (t.size() == 2 && t[1].text == "x")
        leaves = GateLeaves::X;
    else if (t.size() == 2 && t[1].text == "y")
        leaves = GateLeaves::Y;
    else if (t.size() != 1)
        return line.Fail(t[0].column, "expected 'gate: G', 'gate: G x' or 'gate: G y'");
    return line.Declare(t[0], static_cast<int>(leaves));
}

bool Solid(const Level& level, Cell c) {
    const Layer l = level.GroundAt(c).layer;
    return l == Layer::Solid || l == Layer::None;
}

// Leaves open into the walls beside the gate: left and right ones (X) in a corridor running up
// and down, up and down ones (Y) in a corridor running across.
std::optional<ParseError> Finish(Level& level) {
    for (Label& gate : level.labels) {
        if (gate.piece->kind != kGate) continue;
        const bool driven =
            std::any_of(level.labels.begin(), level.labels.end(), [&](const Label& b) {
                return b.piece->kind == kButton &&
                       &level.labels[static_cast<size_t>(b.link)] == &gate;
            });
        if (!driven)
            return ParseError{level.fileName, gate.line, gate.column,
                              std::string("gate '") + gate.letter +
                                  "' has no button (declare one with 'button: a -> " + gate.letter +
                                  "')"};
        if (gate.variant != static_cast<int>(GateLeaves::Auto) || gate.cells.empty()) continue;
        const Cell c = gate.cells.front();
        const bool across = Solid(level, Neighbour(c, Direction::Up)) &&
                            Solid(level, Neighbour(c, Direction::Down)) &&
                            !(Solid(level, Neighbour(c, Direction::Left)) &&
                              Solid(level, Neighbour(c, Direction::Right)));
        gate.variant = static_cast<int>(across ? GateLeaves::Y : GateLeaves::X);
    }
    return std::nullopt;
}

// A bit per gate, set while it is open. Buttons are part of this rule: they drive the bits.
class GateRule final : public GridRule {
public:
    explicit GateRule(RuleSetup& setup)
        : level_(setup.level), open_(setup, setup.cells), pushedOff_(setup, setup.cells),
          buttonAt_(setup.level.squares.size(), -1) {
        const Level& L = setup.level;
        for (const Cell& c : setup.cells)
            gateCell_.push_back(L.Index(c));
        for (const Label& b : L.labels)
            if (b.piece->kind == kButton)
                buttonAt_[static_cast<size_t>(L.Index(b.cells.front()))] =
                    open_.At(L.Index(L.labels[static_cast<size_t>(b.link)].cells.front()));
        // The buttons' cells are watched too.
        setup.WatchEverywhere();
    }

    Entry Enter(SlideContext& slide, int cell) const override {
        const int g = open_.At(cell);
        if (g < 0) return Entry::Pass;
        if (!open_.Get(slide.position, g)) return Entry::Block;
        if (!slide.mover.character() &&
            buttonAt_[static_cast<size_t>(slide.position.player)] == g) {
            // The character pushing the box leaves the button at once and closes the gate
            // before the box is through.
            slide.Doubt("pushes a box through a gate whose button the character is leaving");
            return Entry::Block;
        }
        return Entry::Pass;
    }

    // A character pushing a box is right behind it: it comes onto the button before the box
    // has left it, so the box's leaving is what the gate does last.
    void Entered(SlideContext& slide, int cell) const override {
        const int g = buttonAt_[static_cast<size_t>(cell)];
        if (g < 0) return;
        if (!(slide.mover.character() && pushedOff_.Get(slide.position, g)))
            open_.Set(slide.position, g, true);
    }

    void Left(SlideContext& slide, int cell) const override {
        const int g = buttonAt_[static_cast<size_t>(cell)];
        if (g < 0) return;
        open_.Set(slide.position, g, false);
        if (!slide.mover.character()) pushedOff_.Set(slide.position, g, true);
        const int gate = gateCell_[static_cast<size_t>(g)];
        const Cell next = Neighbour(level_.CellOf(cell), slide.direction);
        const std::vector<int> movers = slide.rules.MoverCells(slide.position);
        if ((level_.Inside(next) && level_.Index(next) == gate) ||
            std::find(movers.begin(), movers.end(), gate) != movers.end())
            slide.Doubt("closes a gate on the character or a box passing it");
    }

    void Stopped(SlideContext& slide, int) const override {
        if (!slide.mover.character()) return;
        for (int g = 0; g < pushedOff_.count(); ++g)
            pushedOff_.Set(slide.position, g, false);
    }

    char Draw(const Rules& rules, const Position& p, int cell) const override {
        const std::vector<int> movers = rules.MoverCells(p);
        if (std::find(movers.begin(), movers.end(), cell) != movers.end()) return 0;
        const char glyph = level_.squares[static_cast<size_t>(cell)].glyph;
        if (const int g = open_.At(cell); g >= 0) return open_.Get(p, g) ? ':' : glyph;
        return buttonAt_[static_cast<size_t>(cell)] >= 0 ? glyph : 0;
    }

private:
    const Level& level_;
    PieceFlags open_;
    PieceFlags pushedOff_;      // in this slide, a box has left one of the gate's buttons
    std::vector<int> buttonAt_; // cell -> the gate its button drives, or -1
    std::vector<int> gateCell_; // gate -> cell
};

} // namespace

void RegisterGate(PieceRegistry& registry) {
    registry.Add({.kind = kGate,
                  .layer = Layer::OnFloor,
                  .keys = {{"gate", ReadGate}},
                  .finish = Finish,
                  .rule = [](RuleSetup& setup) -> std::unique_ptr<GridRule> {
                      return std::make_unique<GateRule>(setup);
                  }});
}

} // namespace drift::level::pieces
