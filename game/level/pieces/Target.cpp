#include "game/level/pieces/Target.h"

#include <bit>

namespace drift::level::pieces {

namespace {

// One bit per target, in reading order: set while the target is still there.
class TargetRule final : public GridRule {
public:
    explicit TargetRule(RuleSetup& setup)
        : count_(static_cast<int>(setup.cells.size())), first_(setup.Reserve((count_ + 31) / 32)),
          indexAt_(setup.level.squares.size(), -1) {
        for (int i = 0; i < count_; ++i)
            indexAt_[static_cast<size_t>(setup.level.Index(setup.cells[static_cast<size_t>(i)]))] =
                i;
    }

    void Start(Position& p) const override {
        for (int i = 0; i < count_; ++i)
            Word(p, i) |= Bit(i);
    }
    // A box stops in front of a target that is still there; the character passes into it.
    Entry Enter(SlideContext& slide, int cell) const override {
        return !slide.mover.character() && Standing(slide.position, cell) ? Entry::Block
                                                                          : Entry::Pass;
    }
    void Entered(SlideContext& slide, int cell) const override {
        if (!slide.mover.character()) return;
        const int i = indexAt_[static_cast<size_t>(cell)];
        Word(slide.position, i) &= ~Bit(i);
    }
    int GoalsLeft(const Position& p) const override {
        int left = 0;
        for (int w = 0; w < (count_ + 31) / 32; ++w)
            left +=
                std::popcount(static_cast<std::uint32_t>(p.state[static_cast<size_t>(first_ + w)]));
        return left;
    }
    char Draw(const Rules&, const Position& p, int cell) const override {
        return Standing(p, cell) ? '*' : 0;
    }

private:
    static std::uint32_t Bit(int i) { return std::uint32_t{1} << (i % 32); }
    std::int32_t& Word(Position& p, int i) const {
        return p.state[static_cast<size_t>(first_ + i / 32)];
    }
    bool Standing(const Position& p, int cell) const {
        const int i = indexAt_[static_cast<size_t>(cell)];
        return i >= 0 &&
               (static_cast<std::uint32_t>(p.state[static_cast<size_t>(first_ + i / 32)]) & Bit(i));
    }

    int count_;
    int first_;
    std::vector<int> indexAt_; // cell index -> target index, or -1
};

// Smashed last, a target on the exit's doorstep may open the gate a moment after the character
// has already hit it, so whether that slide wins depends on the frame.
std::vector<ParseError> TargetsBesideTheExit(const Level& level) {
    std::vector<ParseError> out;
    for (const Cell& t : level.CellsOf(kTarget))
        for (Direction d : kDirections)
            if (Neighbour(t, d) == level.exit)
                out.push_back(level.ErrorAt(t, "a target in front of the exit: the gate may open "
                                               "too late for a slide that smashes it last"));
    return out;
}

} // namespace

int TargetsLeft(const Rules& rules, const Position& p) {
    const GridRule* rule = rules.RuleOf(kTarget);
    return rule ? rule->GoalsLeft(p) : 0;
}

void RegisterTarget(PieceRegistry& registry) {
    registry.Add({.kind = kTarget,
                  .glyphs = "*",
                  .layer = Layer::OnFloor,
                  .check = TargetsBesideTheExit,
                  .rule = [](RuleSetup& setup) -> std::unique_ptr<GridRule> {
                      return std::make_unique<TargetRule>(setup);
                  }});
}

} // namespace drift::level::pieces
