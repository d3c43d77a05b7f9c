#pragma once
// One bit of a position's state per piece of a kind (a blocker turned to a wall, a gate open),
// in slots a rule reserves.
#include "game/level/Rules.h"

#include <cstdint>
#include <vector>

namespace drift::level::pieces {

class PieceFlags {
public:
    // Numbers the pieces on `cells` in that order, one bit each.
    PieceFlags(RuleSetup& setup, const std::vector<Cell>& cells)
        : count_(static_cast<int>(cells.size())), first_(setup.Reserve((count_ + 31) / 32)),
          indexAt_(setup.level.squares.size(), -1) {
        for (int i = 0; i < count_; ++i)
            indexAt_[static_cast<size_t>(setup.level.Index(cells[static_cast<size_t>(i)]))] = i;
    }

    int count() const { return count_; }
    // The piece on the cell, or -1.
    int At(int cell) const { return indexAt_[static_cast<size_t>(cell)]; }

    bool Get(const Position& p, int i) const {
        return static_cast<std::uint32_t>(p.state[Word(i)]) & Bit(i);
    }
    void Set(Position& p, int i, bool on) const {
        const auto bits = static_cast<std::uint32_t>(p.state[Word(i)]);
        p.state[Word(i)] = static_cast<std::int32_t>(on ? bits | Bit(i) : bits & ~Bit(i));
    }
    // The piece on the cell, if any, has its bit set.
    bool OnAt(const Position& p, int cell) const {
        const int i = At(cell);
        return i >= 0 && Get(p, i);
    }

private:
    size_t Word(int i) const { return static_cast<size_t>(first_ + i / 32); }
    static std::uint32_t Bit(int i) { return std::uint32_t{1} << (i % 32); }

    int count_;
    int first_;
    std::vector<int> indexAt_;
};

} // namespace drift::level::pieces
