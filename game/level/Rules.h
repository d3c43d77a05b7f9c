#pragma once
// The slide rules on the grid: what one swipe does to the character and to whatever it meets.
// This is the game's physical movement reduced to cells. The core here only moves things from
// cell to cell; what a cell does to them is the rule of the piece on it (game/level/pieces/),
// asked through GridRule. docs/levels.md lists the rules and why the physical game behaves so.
#include "game/level/Level.h"
#include "game/level/Pieces.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace drift::level {

class Rules;

struct Position {
    int player = 0;    // the character's cell index
    bool won = false;  // the character is in the open exit
    bool lost = false; // the character died: the level is lost
    // What the level's pieces keep (box cells, targets left), in the slots each piece's rule
    // reserved. Part of the position's identity: equal state, equal position.
    std::vector<std::int32_t> state;

    friend bool operator==(const Position&, const Position&) = default;
};

class GridRule;

// What slides: the character, or a piece that a rule moves (box `index` of the box rule).
struct Mover {
    const GridRule* owner = nullptr; // null: the character
    int index = 0;
    bool character() const { return owner == nullptr; }
};

// What a cell does to a mover about to slide into it.
enum class Entry : std::uint8_t {
    Pass,  // it enters the cell and slides on
    Block, // it stops on the cell before
    Stop,  // it enters the cell and stops there (the open exit)
};

struct SlideOutcome {
    Position after;
    bool moved = false;       // false: the swipe changed nothing (the way was blocked)
    std::vector<int> crossed; // every cell something entered, in order
    // Set when a piece's rule cannot be sure the physical game does the same (a box pushed into
    // another box may shove it too): the doubtful thing it did, so a hint must not rely on it.
    std::string doubt;
};

// A slide under way, handed to the rules of the cells it meets.
class SlideContext {
public:
    SlideContext(const Rules& rules, Position& position, Mover mover, Direction direction,
                 SlideOutcome& outcome)
        : rules(rules), position(position), mover(mover), direction(direction), outcome_(outcome) {}

    const Rules& rules;
    Position& position;
    const Mover mover;
    // The way it slides; a rule may turn it.
    Direction direction;
    // Cells the mover has entered so far in this slide.
    int steps = 0;

    // Slides another mover on in this slide's direction (the character pushing a box); true
    // when it moved.
    bool Push(Mover other);
    void Win() { position.won = true; }
    void Lose() { position.lost = true; }
    void Doubt(std::string_view what) {
        if (outcome_.doubt.empty()) outcome_.doubt = std::string(what);
    }

private:
    SlideOutcome& outcome_;
};

// A piece's slide rule in one level. It is consulted at the cells of its piece (or at every
// cell, for pieces that move) and keeps what it needs in the position's state.
class GridRule {
public:
    virtual ~GridRule() = default;

    // Fills the rule's state slots in the start position.
    virtual void Start(Position& start) const {}
    // A mover is about to enter the cell. A rule may push what is there before it answers.
    virtual Entry Enter(SlideContext& slide, int cell) const { return Entry::Pass; }
    // It entered the cell (a target is smashed, the exit is won).
    virtual void Entered(SlideContext& slide, int cell) const {}
    // It left the cell for the next one.
    virtual void Left(SlideContext& slide, int cell) const {}
    // Its slide ended on the cell (it was blocked, stopped, or the level was decided); asked of
    // every rule of the level, also when the mover could not move at all.
    virtual void Stopped(SlideContext& slide, int cell) const {}

    // Pieces the rule moves (boxes): how many, where mover `index` is, and moving it.
    virtual int Movers() const { return 0; }
    virtual int CellOf(const Position& p, int index) const { return -1; }
    virtual void MoveTo(Position& p, int index, int cell) const {}

    // Goals still to reach before the exit opens (targets not smashed yet).
    virtual int GoalsLeft(const Position& p) const { return 0; }
    // The character that shows the cell in Rules::Draw; 0 leaves it to others.
    virtual char Draw(const Rules& rules, const Position& p, int cell) const { return 0; }
};

// A cell nothing enters (a wall, no cell at all), drawn as its own character.
class BlockingRule final : public GridRule {
public:
    explicit BlockingRule(char glyph) : glyph_(glyph) {}
    Entry Enter(SlideContext&, int) const override { return Entry::Block; }
    char Draw(const Rules&, const Position&, int) const override { return glyph_; }

private:
    char glyph_;
};

// Handed to a piece's rule factory while the rules of a level are set up.
class RuleSetup {
public:
    RuleSetup(const Level& level, const PieceType& piece, int firstSlot)
        : level(level), piece(piece), cells(level.CellsOf(piece.kind)), next_(firstSlot) {}

    const Level& level;
    const PieceType& piece;
    const std::vector<Cell> cells; // where the piece stands in the file, reading order

    // Reserves state slots in the position; returns the first one.
    int Reserve(int slots) {
        const int first = next_;
        next_ += slots;
        return first;
    }
    // Consult the rule at every cell, not only at its piece's cells (pieces that move).
    void WatchEverywhere() { everywhere_ = true; }

    int slotsEnd() const { return next_; }
    bool everywhere() const { return everywhere_; }

private:
    int next_;
    bool everywhere_ = false;
};

struct ReplayOutcome {
    bool won = false;
    int wonAfter = 0;     // moves made when the character entered the exit (when won)
    int blockedMoves = 0; // moves that changed nothing
    int doubtful = 0;     // moves that did something the physical game may not repeat
    std::string doubt;    // the first of them
    Position final;
};

class Rules {
public:
    // Empty when the rules can play the level; otherwise why not (a piece that needs a timed
    // proof).
    static std::string WhyNotModelled(const Level& level);

    // The level must pass WhyNotModelled.
    explicit Rules(const Level& level);
    ~Rules();
    Rules(const Rules&) = delete;
    Rules& operator=(const Rules&) = delete;

    const Level& level() const { return level_; }
    Position Start() const;
    SlideOutcome Slide(const Position& from, Direction d) const;
    // Plays the moves from the start; moves after a win or a loss are not played.
    ReplayOutcome Replay(const std::vector<Direction>& moves) const;

    // The board as a grid text, with what the position's pieces show.
    std::string Draw(const Position& p) const;
    int GoalsLeft(const Position& p) const;
    // Every cell where something that moves is (the character first).
    std::vector<int> MoverCells(const Position& p) const;

    // The rule of a kind of piece in this level, when the level has it.
    const GridRule* RuleOf(std::string_view kind) const;

private:
    friend class SlideContext;
    bool Run(Position& p, Mover m, Direction d, SlideOutcome& out) const;
    int Step(int index, Direction d) const; // -1 off the grid
    int CellOf(const Position& p, Mover m) const;

    const Level& level_;
    struct Owned {
        const PieceType* piece;
        std::unique_ptr<GridRule> rule;
    };
    std::vector<Owned> rules_; // ground pieces first, then those standing on floor
    std::vector<std::vector<const GridRule*>> watchers_; // per cell, in that order
    int slots_ = 0;
};

} // namespace drift::level
