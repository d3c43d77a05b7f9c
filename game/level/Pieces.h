#pragma once
// The piece registry. Every kind of board piece says here how a level file writes it (its grid
// characters, its header keys), what the parser checks about it, its slide rule for the solver
// and which proof a level that has it needs. The parser, the slide rules and drift-levels ask the
// registry and know no piece by name; the game's scene builders register under the same kind
// names (game/board/BoardPieces.h).
//
// One file per piece in game/level/pieces/, each defining `void Register<File>(PieceRegistry&)`;
// the build collects them (docs/levels.md, "Adding a piece").
#include "game/level/Level.h"
#include "game/level/ParseError.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace drift::level {

class GridRule;
class RuleSetup;
class PieceRegistry;

// What a piece is to the cell it stands on.
enum class Layer : std::uint8_t {
    None,    // no cell at all, for boards that are not rectangles; also what lies off the grid
    Solid,   // a cell nothing enters (a wall)
    Floor,   // the plain floor; pieces of the OnFloor layer stand on it (one kind only)
    Ground,  // a cell of its own kind that can be entered (the exit)
    OnFloor, // stands on a floor cell (the character's start, targets, boxes, enemies)
};

// What proves that a level with the piece can be won.
enum class Proof : std::uint8_t {
    Grid,        // the slide rules model it: the solver proves the level and its hint
    TimedReplay, // it acts on its own timing: a stored timed solution is replayed through the game
};

struct Token {
    std::string_view text;
    int column = 0; // 1-based, in the file's line
};

// One header line of a key that belongs to a piece ("enemy: s spike"), handed to its reader.
class HeaderLine {
public:
    HeaderLine(Level& level, const PieceRegistry& registry, const PieceType& piece, int line,
               std::vector<Token> tokens)
        : level_(level), registry_(registry), piece_(piece), line_(line),
          tokens_(std::move(tokens)) {}

    int line() const { return line_; }
    const std::vector<Token>& tokens() const { return tokens_; } // the value, never empty
    Level& level() { return level_; }

    // Declares a letter or digit of the grid as this piece (Level::labels); `once`: it stands on
    // one cell. `index`, when given, receives its label's index (to link labels to each other).
    // Fails on a token that is not a free letter or digit, or on one declared already.
    std::optional<ParseError> Declare(const Token& letter, int variant = 0, bool once = true,
                                      int* index = nullptr);
    // "bad header line: what", located at the column.
    ParseError Fail(int column, std::string what) const;

private:
    Level& level_;
    const PieceRegistry& registry_;
    const PieceType& piece_;
    int line_;
    std::vector<Token> tokens_;
};

struct HeaderKey {
    std::string_view key{}; // without the colon
    std::optional<ParseError> (*read)(HeaderLine& line) = nullptr;
};

struct PieceType {
    // The name both halves of the piece register under ("exit").
    std::string_view kind{};
    // Its characters on the grid; empty when only letters declared in the header place it.
    std::string_view glyphs{};
    Layer layer = Layer::Ground;
    Proof proof = Proof::Grid;
    // May border the grid's edge or a '_' cell: a piece the character ends in, never passes.
    bool edgeOk = false;
    std::vector<HeaderKey> keys{};

    // Called for each cell that holds the piece, in reading order, after the cell is set;
    // a message refuses the cell (located there).
    std::optional<std::string> (*place)(const Level& level, Cell cell) = nullptr;
    // After the header and the grid are read: what the whole level needs of the piece (exactly
    // one exit), and the level fields it fills (Level::exit).
    std::optional<ParseError> (*finish)(Level& level) = nullptr;
    // drift-levels' design checks: layouts that parse but that the physical game may not play
    // the way the slide rules do.
    std::vector<ParseError> (*check)(const Level& level) = nullptr;
    // Its slide rule for one level; none for a piece that changes nothing in a slide (floor).
    // The factory may also give none for a level where another piece's rule covers this piece
    // (line teleporters, in a level with vents: one rule covers both).
    std::unique_ptr<GridRule> (*rule)(RuleSetup& setup) = nullptr;
};

class PieceRegistry {
public:
    // A kind, character or header key that another piece has already is a programming error:
    // throws std::logic_error.
    const PieceType& Add(PieceType type);

    const PieceType* ByKind(std::string_view kind) const;
    const PieceType* ByGlyph(char glyph) const;
    // The piece that owns a header key, and the key.
    const PieceType* ByKey(std::string_view key, const HeaderKey** found) const;
    // The piece of a layer that has one kind only (None, Floor); null when there is none.
    const PieceType* OfLayer(Layer layer) const;
    // In the order they were added.
    const std::vector<const PieceType*>& all() const { return order_; }

    // A letter or digit a header may declare: no piece has it as its own character.
    bool IsLabelLetter(char c) const;

private:
    std::vector<std::unique_ptr<PieceType>> types_;
    std::vector<const PieceType*> order_;
    std::unordered_map<std::string_view, const PieceType*> byKind_;
    std::unordered_map<char, const PieceType*> byGlyph_;
    std::unordered_map<std::string_view, std::pair<const PieceType*, const HeaderKey*>> byKey_;
};

// The pieces of this build, registered on first use.
const PieceRegistry& Pieces();

namespace pieces {
// Adds this build's pieces to a registry (the build writes it from game/level/pieces/); a test
// or tool that adds pieces of its own starts from it.
void RegisterAll(PieceRegistry& registry);
} // namespace pieces

// A piece of a level that needs a timed proof, where it stands; none when the solver can prove
// the level.
struct TimedPiece {
    const PieceType* piece = nullptr;
    Cell cell;
    char glyph = 0;
    // "enemy 's' acts on its own timing", for messages located at the cell.
    std::string What() const;
};
std::optional<TimedPiece> NeedsTimedProof(const Level& level);

// The static board of a level: every piece that stands on floor and acts on its own timing
// (enemies) replaced by plain floor. The character's route through a timed level is a solution
// of its static board, since nothing of that kind stops a slide.
Level WithoutTimedPieces(const Level& level);

} // namespace drift::level
