#pragma once
// The slide rules on the grid: what one swipe does to the character, the boxes, the targets
// and the exit gate. This is the game's physical movement reduced to cells; docs/levels.md
// lists each rule and why the physical game behaves so.
#include "game/level/Level.h"

#include <cstdint>
#include <string>
#include <vector>

namespace drift::level {

struct Position {
    int player = 0;                // cell index
    std::vector<int> boxes;        // cell indexes, ascending
    std::uint64_t targetsLeft = 0; // bit i set: Level::targets[i] is not smashed yet
    bool won = false;              // the character is in the open exit gate

    // The exit opens the moment the last target is smashed.
    bool ExitOpen() const { return targetsLeft == 0; }
    friend bool operator==(const Position&, const Position&) = default;
};

struct SlideOutcome {
    Position after;
    bool moved = false; // false: the swipe changed nothing (the way was blocked)
    int smashed = 0;    // targets smashed by this swipe
    int pushes = 0;     // boxes this swipe moved
    // A pushed box ran into another box. The rules stop it there, but in the physical game the
    // contact may shove the second box too, so a hint must not rely on it.
    bool boxOnBox = false;
};

struct ReplayOutcome {
    bool won = false;
    int wonAfter = 0;     // moves made when the character entered the exit (when won)
    int blockedMoves = 0; // moves that changed nothing
    int boxOnBox = 0;     // moves in which a pushed box ran into another box
    Position final;
};

class Rules {
public:
    static constexpr int kMaxTargets = 64;

    // Empty when the rules can play the level; otherwise why not (pieces the grid model does
    // not cover, too many targets).
    static std::string WhyNotModelled(const Level& level);

    // The level must pass WhyNotModelled.
    explicit Rules(const Level& level);

    const Level& level() const { return level_; }
    Position Start() const;
    SlideOutcome Slide(const Position& from, Direction d) const;
    // Plays the moves from the start; moves after a win are not played.
    ReplayOutcome Replay(const std::vector<Direction>& moves) const;

    // The board as a grid text, with the character, boxes and targets of this position.
    std::string Draw(const Position& p) const;

private:
    int Step(int index, Direction d) const; // -1 off the grid
    bool HasBox(const Position& p, int index) const;
    bool BoxStopsAt(const Position& p, int index) const;
    bool Push(Position& p, int box, Direction d, bool& boxOnBox) const;

    const Level& level_;
    std::vector<int> targetAt_; // cell index -> target index, or -1
};

} // namespace drift::level
