// The road blocker ('+'): a cell of its own that the character and boxes cross and stop on,
// until the character leaves it; from then on it is a wall (game/level/pieces/Blocker.h).
#include "game/level/pieces/Blocker.h"

#include "game/level/Pieces.h"
#include "game/level/pieces/Flags.h"

namespace drift::level::pieces {

namespace {

// A bit per blocker, set once it is a wall.
class BlockerRule final : public GridRule {
public:
    explicit BlockerRule(RuleSetup& setup) : walls_(setup, setup.cells) {}

    Entry Enter(SlideContext& slide, int cell) const override {
        return walls_.OnAt(slide.position, cell) ? Entry::Block : Entry::Pass;
    }
    void Left(SlideContext& slide, int cell) const override {
        if (slide.mover.character()) walls_.Set(slide.position, walls_.At(cell), true);
    }
    char Draw(const Rules&, const Position& p, int cell) const override {
        return walls_.OnAt(p, cell) ? '#' : '+';
    }

private:
    PieceFlags walls_;
};

} // namespace

void RegisterBlocker(PieceRegistry& registry) {
    registry.Add({.kind = kBlocker,
                  .glyphs = "+",
                  .layer = Layer::Ground,
                  .rule = [](RuleSetup& setup) -> std::unique_ptr<GridRule> {
                      return std::make_unique<BlockerRule>(setup);
                  }});
}

} // namespace drift::level::pieces
