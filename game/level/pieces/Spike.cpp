/*
 * Splits a deadly cell over two steps of a slide: Enter lets the character in, then Entered
 * declares the loss.
 */
#include "game/level/pieces/Spike.h"

#include "game/level/Pieces.h"
#include "game/level/Rules.h"

namespace drift::level::pieces {

namespace {

class SpikeRule final : public GridRule {
public:
    Entry Enter(SlideContext& slide, int) const override {
        // Blocking the character here would keep it off the cell, so Entered could not call Lose.
        return slide.mover.character() ? Entry::Pass : Entry::Block;
    }
    void Entered(SlideContext& slide, int) const override {
        if (slide.mover.character()) slide.Lose();
    }
    char Draw(const Rules&, const Position&, int) const override { return 'X'; }
};

} // namespace

void RegisterSpike(PieceRegistry& registry) {
    registry.Add({.kind = kSpike,
                  .glyphs = "X",
                  .layer = Layer::Ground,
                  .rule = [](RuleSetup&) -> std::unique_ptr<GridRule> {
                      // Spikes never change during play, so the rule reserves no state slots and
                      // ignores the setup.
                      return std::make_unique<SpikeRule>();
                  }});
}

} // namespace drift::level::pieces
