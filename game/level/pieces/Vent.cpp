#include "game/level/pieces/Vent.h"

#include "game/level/Pieces.h"
#include "game/level/pieces/Blocker.h"

#include <algorithm>

namespace drift::level::pieces {

namespace {

bool IsDigit(std::string_view s) {
    return s.size() == 1 && s[0] >= '0' && s[0] <= '9';
}

int PairsSoFar(const Level& level, std::string_view kind) {
    return static_cast<int>(std::count_if(level.labels.begin(), level.labels.end(),
                                          [&](const Label& l) { return l.piece->kind == kind; }));
}

// "vent: 1 -> 2" (1 leads to 2) or "vent: 1 <-> 2" (each leads to the other).
std::optional<ParseError> ReadVent(HeaderLine& line) {
    const std::vector<Token>& t = line.tokens();
    if (t.size() != 3 || (t[1].text != "->" && t[1].text != "<->"))
        return line.Fail(t[0].column, "expected 'vent: 1 -> 2' or 'vent: 1 <-> 2'");
    for (const Token& v : {t[0], t[2]})
        if (!IsDigit(v.text)) return line.Fail(v.column, "vents are digits");
    const int pair = PairsSoFar(line.level(), kVent) / 2;
    int from = 0, to = 0;
    if (auto e = line.Declare(t[0], pair, true, &from)) return e;
    if (auto e = line.Declare(t[2], pair, true, &to)) return e;
    std::vector<Label>& labels = line.level().labels;
    labels[static_cast<size_t>(from)].link = to;
    if (t[1].text == "<->") labels[static_cast<size_t>(to)].link = from;
    return std::nullopt;
}

// Cells the character or a box overlaps as floor: they clear the flag of what went through a
// vent. A road blocker is such a cell until it turns into a wall.
bool IsFloorToMovers(const Level& level, Cell c) {
    return level.GroundAt(c).layer == Layer::Floor || level.PieceAt(c).kind == kBlocker;
}

class TeleportRule final : public GridRule {
public:
    explicit TeleportRule(RuleSetup& setup)
        : level_(setup.level), flags_(setup.Reserve(2)),
          destination_(setup.level.squares.size(), kNone),
          floor_(setup.level.squares.size(), false) {
        const Level& L = setup.level;
        for (size_t i = 0; i < L.squares.size(); ++i) {
            const Cell c = L.CellOf(static_cast<int>(i));
            floor_[i] = IsFloorToMovers(L, c);
            if (L.squares[i].piece->kind == kVent || L.squares[i].piece->kind == kTeleporter)
                destination_[i] = kNowhere;
        }
        for (const Label& label : L.labels) {
            const std::string_view kind = label.piece->kind;
            if (label.link < 0 || (kind != kVent && kind != kTeleporter)) continue;
            const Label& to = L.labels[static_cast<size_t>(label.link)];
            // A vent's one cell, or a teleporter row's cells, each to the cell of the same
            // index in the other row.
            const size_t pairs = std::min(label.cells.size(), to.cells.size());
            for (size_t k = 0; k < pairs; ++k)
                destination_[static_cast<size_t>(L.Index(label.cells[k]))] = L.Index(to.cells[k]);
        }
        // Floor anywhere clears the flag, so the rule looks at every cell.
        setup.WatchEverywhere();
    }

    void Entered(SlideContext& slide, int cell) const override {
        std::int32_t& flag = Flag(slide);
        if (floor_[static_cast<size_t>(cell)]) flag = 0;
        const int to = destination_[static_cast<size_t>(cell)];
        if (to < 0 || flag) return;
        for (int at : slide.rules.MoverCells(slide.position)) {
            if (at != to) continue;
            // Two bodies on one cell: the physics pushes them apart anyhow.
            slide.Doubt("sends something through a vent onto the character or a box at its exit");
            return;
        }
        if (slide.mover.character())
            slide.position.player = to;
        else
            slide.mover.owner->MoveTo(slide.position, slide.mover.index, to);
        flag = 1;
    }

    // A wall or a gate that stops the character clears its flag; a box it stops behind does
    // not. A box always stops at something that clears its flag.
    void Stopped(SlideContext& slide, int cell) const override {
        if (!slide.mover.character()) {
            Flag(slide) = 0;
            return;
        }
        if (slide.position.won || slide.position.lost) return;
        const Cell ahead = Neighbour(level_.CellOf(cell), slide.direction);
        if (level_.Inside(ahead)) {
            const std::vector<int> movers = slide.rules.MoverCells(slide.position);
            if (std::find(movers.begin() + 1, movers.end(), level_.Index(ahead)) != movers.end())
                return;
        }
        Flag(slide) = 0;
    }

    char Draw(const Rules&, const Position&, int cell) const override {
        return destination_[static_cast<size_t>(cell)] == kNone
                   ? 0
                   : level_.squares[static_cast<size_t>(cell)].glyph;
    }

private:
    static constexpr int kNone = -2;    // not a vent
    static constexpr int kNowhere = -1; // a vent that leads nowhere (an exit only)

    // The character's flag, or that of the box sliding now (only one slides at a time, and a
    // box at rest never keeps it).
    std::int32_t& Flag(SlideContext& slide) const {
        return slide.position
            .state[static_cast<size_t>(flags_ + (slide.mover.character() ? 0 : 1))];
    }

    const Level& level_;
    int flags_;
    std::vector<int> destination_; // per cell: where it sends, kNowhere, or kNone
    std::vector<bool> floor_;
};

} // namespace

std::unique_ptr<GridRule> MakeTeleportRule(RuleSetup& setup) {
    return std::make_unique<TeleportRule>(setup);
}

void RegisterVent(PieceRegistry& registry) {
    registry.Add({.kind = kVent,
                  .layer = Layer::Ground,
                  .keys = {{"vent", ReadVent}},
                  .rule = [](RuleSetup& setup) -> std::unique_ptr<GridRule> {
                      return MakeTeleportRule(setup);
                  }});
}

} // namespace drift::level::pieces
