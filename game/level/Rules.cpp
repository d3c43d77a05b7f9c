/*
 * Plays swipes on a level by asking the pieces' rules what happens as a mover goes from cell to
 * cell. The constructor makes at most one rule per kind and lists, for each cell, the rules that
 * watch it; what changes during play is kept in a Position. Slide copies a Position and hands it
 * to Run, which calls Enter, Left and Entered on the watchers and Stopped on every rule. Push
 * starts one Run inside another, and Replay chains slides from Start.
 */
#include "game/level/Rules.h"

#include <algorithm>

namespace drift::level {

namespace {

// Ground pieces answer first: a wall stops a slide before a box on the far side is pushed.
int Rank(Layer layer) {
    return layer == Layer::OnFloor ? 1 : 0;
}

} // namespace

// The pushed mover finishes its whole slide before the pusher goes on. True means it ended on
// another cell.
bool SlideContext::Push(Mover other) {
    return rules.Run(position, other, direction, outcome_);
}

std::string Rules::WhyNotModelled(const Level& level) {
    if (const auto timed = NeedsTimedProof(level))
        return timed->What() + " (" + level.Where(timed->cell) +
               "): the level needs a timed proof by replay";
    return {};
}

Rules::Rules(const Level& level) : level_(level) {
    std::vector<const PieceType*> kinds = level.Kinds();
    // The stable sort keeps kinds of equal rank in reading order, so the order of asking is fixed
    // for a level.
    std::stable_sort(kinds.begin(), kinds.end(), [](const PieceType* a, const PieceType* b) {
        return Rank(a->layer) < Rank(b->layer);
    });
    watchers_.resize(static_cast<size_t>(level.width * level.height));
    std::vector<const GridRule*> everywhere;
    for (const PieceType* piece : kinds) {
        if (!piece->rule) continue;
        RuleSetup setup(level, *piece, slots_);
        std::unique_ptr<GridRule> rule = piece->rule(setup);
        // The next rule's slots begin where this one's end, so rules never share state: if this
        // setup ends at 7, the next starts at 7.
        slots_ = setup.slotsEnd();
        if (!rule) continue; // another piece's rule covers this one in the level
        if (setup.everywhere()) {
            everywhere.push_back(rule.get());
        } else {
            for (const Cell& c : setup.cells)
                watchers_[static_cast<size_t>(level.Index(c))].push_back(rule.get());
        }
        rules_.push_back({piece, std::move(rule)});
    }
    // Pieces that move are asked last: what stands on a cell decides before what is pushed.
    for (auto& cell : watchers_)
        cell.insert(cell.end(), everywhere.begin(), everywhere.end());
}

Rules::~Rules() = default;

Position Rules::Start() const {
    Position p;
    p.player = level_.Index(level_.start);
    p.state.assign(static_cast<size_t>(slots_), 0);
    for (const Owned& o : rules_)
        o.rule->Start(p);
    return p;
}

// Checked as a cell, not as index + 1: on a board 5 wide, Right from index 4 gives -1, not index 5
// in the next row.
int Rules::Step(int index, Direction d) const {
    const Cell c = Neighbour(level_.CellOf(index), d);
    return level_.Inside(c) ? level_.Index(c) : -1;
}

int Rules::CellOf(const Position& p, Mover m) const {
    return m.character() ? p.player : m.owner->CellOf(p, m.index);
}

// One mover's slide: cell by cell until a cell blocks it, stops it, or the level is decided.
bool Rules::Run(Position& p, Mover m, Direction d, SlideOutcome& out) const {
    SlideContext slide(*this, p, m, d, out);
    const int from = CellOf(p, m);
    // Pieces that send a mover elsewhere (vents) can make a slide that never ends.
    const int endless = 4 * level_.width * level_.height;
    while (!p.won && !p.lost) {
        // The limit is the number of pairs of cell and direction: 640 on a 10 x 16 board.
        if (slide.steps > endless) {
            slide.Doubt("never stops: it goes round and round through vents");
            p.lost = true;
            break;
        }
        // Read afresh each time, since a rule may have moved the mover or turned the slide during
        // the last step.
        const int at = CellOf(p, m);
        const int next = Step(at, slide.direction);
        if (next < 0) break;
        const auto& here = watchers_[static_cast<size_t>(next)];
        Entry entry = Entry::Pass;
        // The first answer other than Pass decides, and the rules after it are not asked.
        for (const GridRule* r : here) {
            entry = r->Enter(slide, next);
            if (entry != Entry::Pass) break;
        }
        if (entry == Entry::Block) break;
        // Left runs before the position changes, Entered after it; a blocked step calls neither.
        for (const GridRule* r : watchers_[static_cast<size_t>(at)])
            r->Left(slide, at);
        if (m.character())
            p.player = next;
        else
            m.owner->MoveTo(p, m.index, next);
        out.crossed.push_back(next);
        ++slide.steps;
        for (const GridRule* r : here)
            r->Entered(slide, next);
        // Stop differs from Block in that the mover does enter the cell.
        if (entry == Entry::Stop) break;
    }
    // Every rule hears of the end, even when the mover never left its cell.
    for (const Owned& o : rules_)
        o.rule->Stopped(slide, CellOf(p, m));
    return CellOf(p, m) != from;
}

SlideOutcome Rules::Slide(const Position& from, Direction d) const {
    SlideOutcome out;
    out.after = from;
    if (from.won || from.lost) return out;
    Run(out.after, Mover{}, d, out);
    // Compares whole positions, so a slide that changes only a piece's state counts as a move too.
    out.moved = !(out.after == from);
    return out;
}

ReplayOutcome Rules::Replay(const std::vector<Direction>& moves) const {
    ReplayOutcome out;
    Position p = Start();
    for (size_t i = 0; i < moves.size() && !p.won && !p.lost; ++i) {
        SlideOutcome s = Slide(p, moves[i]);
        if (!s.moved) ++out.blockedMoves;
        if (!s.doubt.empty()) {
            if (out.doubtful++ == 0) out.doubt = s.doubt;
        }
        p = std::move(s.after);
        if (p.won) {
            out.won = true;
            // Counted from 1: a win on moves[2] gives 3.
            out.wonAfter = static_cast<int>(i) + 1;
        }
    }
    out.final = std::move(p);
    return out;
}

std::string Rules::Draw(const Position& p) const {
    std::string out;
    for (int row = 0; row < level_.height; ++row) {
        for (int col = 0; col < level_.width; ++col) {
            const int i = level_.Index({col, row});
            char c = '.';
            // Here the last rule that draws something wins, so pieces on floor cover the ground.
            for (const GridRule* r : watchers_[static_cast<size_t>(i)])
                if (const char shown = r->Draw(*this, p, i)) c = shown;
            if (p.player == i) c = '@';
            out += c;
        }
        out += '\n';
    }
    return out;
}

int Rules::GoalsLeft(const Position& p) const {
    int left = 0;
    for (const Owned& o : rules_)
        left += o.rule->GoalsLeft(p);
    return left;
}

std::vector<int> Rules::MoverCells(const Position& p) const {
    std::vector<int> out{p.player};
    for (const Owned& o : rules_)
        for (int i = 0; i < o.rule->Movers(); ++i)
            out.push_back(o.rule->CellOf(p, i));
    return out;
}

// Also null when the kind is in the level but its factory gave no rule.
const GridRule* Rules::RuleOf(std::string_view kind) const {
    for (const Owned& o : rules_)
        if (o.piece->kind == kind) return o.rule.get();
    return nullptr;
}

} // namespace drift::level
