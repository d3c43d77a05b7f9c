// The pop-up gate ('='): a gate cell of its own the character passes while its barrier is down;
// the barrier rises once the character has left it (game/level/pieces/Blocker.h). A box stops
// in front of it, raised or not, as at the exit.
#include "game/level/Pieces.h"
#include "game/level/pieces/Blocker.h"
#include "game/level/pieces/Flags.h"

namespace drift::level::pieces {

namespace {

// The game raises the barrier 0.2 s after the character has left the cell. A character that
// stops at most two cells further on and swipes straight back is in the cell again before that;
// the rule keeps the gate closed, and says it cannot be sure.
constexpr int kQuickReturnCells = 2;

class PopUpRule final : public GridRule {
public:
    explicit PopUpRule(RuleSetup& setup) : raised_(setup, setup.cells), recent_(setup.Reserve(3)) {}

    Entry Enter(SlideContext& slide, int cell) const override {
        const int i = raised_.At(cell);
        if (i < 0) return Entry::Pass;
        if (!slide.mover.character()) return Entry::Block;
        if (!raised_.Get(slide.position, i)) return Entry::Pass;
        if (slide.steps < kQuickReturnCells && Slot(slide, kFresh) == i + 1)
            slide.Doubt("goes straight back into a pop-up gate before its barrier is up");
        return Entry::Block;
    }

    void Left(SlideContext& slide, int cell) const override {
        const int i = raised_.At(cell);
        if (i < 0 || !slide.mover.character()) return;
        raised_.Set(slide.position, i, true);
        Slot(slide, kLeaving) = i + 1;
        Slot(slide, kLeftAfter) = slide.steps;
    }

    // Which gate the character may still beat its barrier back into: the one it left in this
    // slide, when the slide ended close by. A swipe that moved nothing leaves it as it was.
    void Stopped(SlideContext& slide, int) const override {
        if (!slide.mover.character() || slide.steps == 0) return;
        const bool close = Slot(slide, kLeaving) != 0 &&
                           slide.steps - Slot(slide, kLeftAfter) <= kQuickReturnCells;
        Slot(slide, kFresh) = close ? Slot(slide, kLeaving) : 0;
        Slot(slide, kLeaving) = 0;
        Slot(slide, kLeftAfter) = 0;
    }

    char Draw(const Rules&, const Position& p, int cell) const override {
        const int i = raised_.At(cell);
        if (i < 0) return 0;
        return raised_.Get(p, i) ? '#' : '=';
    }

private:
    // Gate number + 1, or 0: the gate left last (kFresh), the one left in this slide (kLeaving,
    // with the cells entered before, kLeftAfter); the last two are 0 between slides.
    enum Recent { kFresh = 0, kLeaving = 1, kLeftAfter = 2 };
    std::int32_t& Slot(SlideContext& slide, Recent r) const {
        return slide.position.state[static_cast<size_t>(recent_ + r)];
    }

    PieceFlags raised_;
    int recent_;
};

} // namespace

void RegisterPopUp(PieceRegistry& registry) {
    registry.Add({.kind = kPopUp,
                  .glyphs = "=",
                  .layer = Layer::Ground,
                  .rule = [](RuleSetup& setup) -> std::unique_ptr<GridRule> {
                      return std::make_unique<PopUpRule>(setup);
                  }});
}

} // namespace drift::level::pieces
