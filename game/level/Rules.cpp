#include "game/level/Rules.h"

#include <algorithm>

namespace drift::level {

std::string Rules::WhyNotModelled(const Level& level) {
    if (!level.OnlyBasicPieces())
        return "the slide rules cover floor, walls, targets, boxes and the exit only";
    if (level.targets.size() > static_cast<size_t>(kMaxTargets))
        return "more than " + std::to_string(kMaxTargets) + " targets";
    return {};
}

Rules::Rules(const Level& level) : level_(level) {
    targetAt_.assign(static_cast<size_t>(level.width * level.height), -1);
    for (size_t i = 0; i < level.targets.size(); ++i)
        targetAt_[static_cast<size_t>(level.Index(level.targets[i]))] = static_cast<int>(i);
}

Position Rules::Start() const {
    Position p;
    p.player = level_.Index(level_.start);
    for (const Cell& b : level_.boxes)
        p.boxes.push_back(level_.Index(b));
    std::sort(p.boxes.begin(), p.boxes.end());
    const size_t n = level_.targets.size();
    p.targetsLeft = n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
    return p;
}

int Rules::Step(int index, Direction d) const {
    const Cell c = Neighbour(level_.CellOf(index), d);
    return level_.Inside(c) ? level_.Index(c) : -1;
}

bool Rules::HasBox(const Position& p, int index) const {
    return std::binary_search(p.boxes.begin(), p.boxes.end(), index);
}

// A box stops in front of walls, the outside, the exit gate (open or not), another box and a
// target that is still there.
bool Rules::BoxStopsAt(const Position& p, int index) const {
    if (index < 0) return true;
    const Tile t = level_.tiles[static_cast<size_t>(index)];
    if (t != Tile::Floor) return true;
    if (HasBox(p, index)) return true;
    const int target = targetAt_[static_cast<size_t>(index)];
    return target >= 0 && (p.targetsLeft >> target & 1u);
}

bool Rules::Push(Position& p, int box, Direction d, bool& boxOnBox) const {
    int at = box;
    int next = Step(at, d);
    for (; !BoxStopsAt(p, next); next = Step(at, d))
        at = next;
    if (next >= 0 && HasBox(p, next)) boxOnBox = true;
    if (at == box) return false;
    auto it = std::lower_bound(p.boxes.begin(), p.boxes.end(), box);
    p.boxes.erase(it);
    p.boxes.insert(std::lower_bound(p.boxes.begin(), p.boxes.end(), at), at);
    return true;
}

SlideOutcome Rules::Slide(const Position& from, Direction d) const {
    SlideOutcome out;
    out.after = from;
    Position& p = out.after;
    if (p.won) return out;
    int at = p.player;
    while (true) {
        const int next = Step(at, d);
        if (next < 0) break;
        const Tile t = level_.tiles[static_cast<size_t>(next)];
        if (t == Tile::Exit) {
            if (p.ExitOpen()) {
                at = next;
                p.won = true;
            }
            break;
        }
        if (t != Tile::Floor) break;
        if (HasBox(p, next)) {
            // The character slides on behind the box and stops on the cell behind it.
            if (!Push(p, next, d, out.boxOnBox)) break;
            ++out.pushes;
        }
        at = next;
        const int target = targetAt_[static_cast<size_t>(at)];
        if (target >= 0 && (p.targetsLeft >> target & 1u)) {
            p.targetsLeft &= ~(std::uint64_t{1} << target);
            ++out.smashed;
        }
    }
    p.player = at;
    out.moved = !(p == from);
    return out;
}

ReplayOutcome Rules::Replay(const std::vector<Direction>& moves) const {
    ReplayOutcome out;
    Position p = Start();
    for (size_t i = 0; i < moves.size() && !p.won; ++i) {
        const SlideOutcome s = Slide(p, moves[i]);
        if (!s.moved) ++out.blockedMoves;
        if (s.boxOnBox) ++out.boxOnBox;
        p = s.after;
        if (p.won) {
            out.won = true;
            out.wonAfter = static_cast<int>(i) + 1;
        }
    }
    out.final = p;
    return out;
}

std::string Rules::Draw(const Position& p) const {
    std::string out;
    for (int row = 0; row < level_.height; ++row) {
        for (int col = 0; col < level_.width; ++col) {
            const int i = level_.Index({col, row});
            char c = '.';
            switch (level_.tiles[static_cast<size_t>(i)]) {
            case Tile::Outside:
                c = '_';
                break;
            case Tile::Wall:
                c = '#';
                break;
            case Tile::Exit:
                c = p.ExitOpen() ? 'O' : 'E';
                break;
            default:
                break;
            }
            const int target = targetAt_[static_cast<size_t>(i)];
            if (target >= 0 && (p.targetsLeft >> target & 1u)) c = '*';
            if (HasBox(p, i)) c = '$';
            if (p.player == i) c = '@';
            out += c;
        }
        out += '\n';
    }
    return out;
}

} // namespace drift::level
