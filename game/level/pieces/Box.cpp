#include "game/level/pieces/Box.h"

#include <algorithm>

namespace drift::level::pieces {

namespace {

// The boxes' cells, one slot each, kept ascending: boxes are alike, so two positions that
// differ only in which box is where are one position.
class BoxRule final : public GridRule {
public:
    explicit BoxRule(RuleSetup& setup)
        : count_(static_cast<int>(setup.cells.size())), first_(setup.Reserve(count_)) {
        for (const Cell& c : setup.cells)
            start_.push_back(setup.level.Index(c));
        // Boxes move, so the rule looks at every cell.
        setup.WatchEverywhere();
    }

    void Start(Position& p) const override {
        std::copy(start_.begin(), start_.end(), Slots(p));
        std::sort(Slots(p), Slots(p) + count_);
    }

    // The character pushes a box it runs into and follows it; a box that cannot move stops
    // the character in front of it. A box pushed into another box stops there.
    Entry Enter(SlideContext& slide, int cell) const override {
        const int box = BoxAt(slide.position, cell);
        if (box < 0) return Entry::Pass;
        if (!slide.mover.character()) {
            slide.Doubt("pushes a box into another box, which the game's physics may not repeat");
            return Entry::Block;
        }
        if (!slide.Push(Mover{this, box})) return Entry::Block;
        std::sort(Slots(slide.position), Slots(slide.position) + count_);
        return Entry::Pass;
    }

    int Movers() const override { return count_; }
    int CellOf(const Position& p, int index) const override {
        return p.state[static_cast<size_t>(first_ + index)];
    }
    void MoveTo(Position& p, int index, int cell) const override {
        p.state[static_cast<size_t>(first_ + index)] = cell;
    }
    char Draw(const Rules&, const Position& p, int cell) const override {
        return BoxAt(p, cell) >= 0 ? '$' : 0;
    }

private:
    std::int32_t* Slots(Position& p) const { return p.state.data() + first_; }
    // A search from end to end: while a box is being pushed the slots are out of order.
    int BoxAt(const Position& p, int cell) const {
        const auto begin = p.state.begin() + first_, end = begin + count_;
        const auto it = std::find(begin, end, cell);
        return it != end ? static_cast<int>(it - begin) : -1;
    }

    int count_;
    int first_;
    std::vector<int> start_;
};

} // namespace

std::vector<int> BoxCells(const Rules& rules, const Position& p) {
    std::vector<int> out;
    if (const GridRule* rule = rules.RuleOf(kBox))
        for (int i = 0; i < rule->Movers(); ++i)
            out.push_back(rule->CellOf(p, i));
    return out;
}

void RegisterBox(PieceRegistry& registry) {
    registry.Add({.kind = kBox,
                  .glyphs = "$",
                  .layer = Layer::OnFloor,
                  .rule = [](RuleSetup& setup) -> std::unique_ptr<GridRule> {
                      return std::make_unique<BoxRule>(setup);
                  }});
}

} // namespace drift::level::pieces
