#pragma once
// The level model: what a level file says, parsed and checked, with no engine behind it.
// Which characters and header keys stand for which piece is the piece registry's (Pieces.h);
// the file format is described in docs/levels.md.
#include "game/level/ParseError.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace drift::level {

// Same numbering as the game's MovingDirection (STAY = 0 is not a move).
enum class Direction : std::uint8_t { Left = 1, Right = 2, Up = 3, Down = 4 };

inline constexpr Direction kDirections[] = {Direction::Up, Direction::Down, Direction::Left,
                                            Direction::Right};

// Numeric-keypad notation of the hint table: 8 up, 2 down, 4 left, 6 right.
char KeypadDigit(Direction d);
std::optional<Direction> FromKeypadDigit(char c);
const char* DirectionName(Direction d);

struct Cell {
    int col = 0;
    int row = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// Row 0 is the top row, so "up" is row - 1.
Cell Neighbour(Cell c, Direction d);

enum class TutorialKind : std::uint8_t {
    None,
    Swipe,       // teaches the first swipe
    SwipeTarget, // the first swipe, then the first smashed target
    HintSkip,    // points a stuck player to the hint and skip buttons
};

struct Tutorial {
    TutorialKind kind = TutorialKind::None;
    // HintSkip only: the watched target (counted in reading order from 0), the active state that
    // counts as stuck, and the score that goes with it.
    int target = 0;
    bool targetActive = true;
    int score = 0;
};

struct PieceType; // game/level/Pieces.h
class PieceRegistry;

// One cell of the grid as the file draws it.
struct Square {
    const PieceType* piece = nullptr; // what the character means (never null once parsed)
    char glyph = '_';
    int label = -1; // index into Level::labels when the character is a letter the header declared
};

// A letter or digit the header declares for a piece ("enemy: s spike"), and where it stands on
// the grid.
struct Label {
    char letter = 0;
    const PieceType* piece = nullptr;
    int variant = 0; // the piece's own choice, as its header says (an enemy's kind)
    int link = -1;   // another label it leads to or drives (index into Level::labels), if any
    int line = 0;    // of the declaration
    int column = 0;
    bool once = true;        // stands on one cell (a row of cells otherwise)
    std::vector<Cell> cells; // reading order
};

// One swipe of a timed solution: its direction and the level time at which it is made, in
// seconds since the level's first physics step (docs/levels.md, "Timed solutions").
struct TimedMove {
    Direction direction = Direction::Up;
    float time = 0;
    friend bool operator==(const TimedMove&, const TimedMove&) = default;
};

struct Level {
    std::string fileName;
    std::string name;
    std::string script; // name of the level script; empty when the level has none
    int scriptLine = 0; // of the 'script:' line, for messages
    // The stored timed solution ('timed:'), for levels the solver cannot prove; its line.
    std::vector<TimedMove> timed;
    int timedLine = 0;
    Tutorial tutorial;
    // One line that introduces what is new in the level, shown in the lobby; may be empty.
    std::string note;
    float thrust = 50.0f;
    // The character carries a spinner that every touch winds up.
    bool spinner = false;

    int width = 0;
    int height = 0;
    std::vector<Square> squares; // row by row, width * height
    int gridLine = 0;            // line of the file that holds row 0, for messages
    std::vector<Label> labels;   // in the order the header declares them

    // Filled by the start and exit pieces; every level has exactly one of each.
    Cell start;
    Cell exit;

    // What lies off the grid, and what pieces standing on floor stand on (from the registry).
    const PieceType* outside = nullptr;
    const PieceType* floor = nullptr;

    bool Inside(Cell c) const {
        return c.col >= 0 && c.row >= 0 && c.col < width && c.row < height;
    }
    int Index(Cell c) const { return c.row * width + c.col; }
    Cell CellOf(int index) const { return {index % width, index / width}; }

    // The piece a cell holds; off the grid reads as `outside`.
    const PieceType& PieceAt(Cell c) const;
    // What the cell is made of: the piece itself, or the floor under a piece standing on floor.
    const PieceType& GroundAt(Cell c) const;
    // The cells that hold pieces of a kind, in reading order.
    std::vector<Cell> CellsOf(std::string_view kind) const;
    // Each kind of piece the grid holds, once, in reading order of first appearance.
    std::vector<const PieceType*> Kinds() const;

    // The label of a declared letter, or -1.
    int LabelOf(char letter) const;
    // A message located at a cell of the grid.
    ParseError ErrorAt(Cell c, std::string what) const;
    // "line 5, column 3", for messages that point at a second place.
    std::string Where(Cell c) const;
};

using ParseResult = std::variant<Level, ParseError>;

// Bounds checked before anything is built: far above any real level (the checker allows
// 10 x 16), low enough that a hostile file cannot ask for much memory or time.
inline constexpr std::size_t kMaxLevelBytes = 64 * 1024;
inline constexpr int kMaxLevelLines = 1000;
inline constexpr int kMaxBoardSide = 64;

// Reads a level with the pieces of this build (Pieces()), or with another registry's.
ParseResult Parse(std::string_view text, std::string_view fileName);
ParseResult Parse(std::string_view text, std::string_view fileName, const PieceRegistry& pieces);

// Geometry of the board in the game's world. Cells are kCellSize (2) units wide. The board is
// centred on the world origin; grid row 0 is the top line of the grid in the file and world y
// grows upward, so with W columns and H rows:
//   x = (col - (W - 1) / 2) * 2,   y = ((H - 1) / 2 - row) * 2
// Every piece (floor, wall, exit, box, target, the character) sits at the centre of its cell.
inline constexpr float kCellSize = 2.0f;

struct WorldPoint {
    float x = 0;
    float y = 0;
    friend bool operator==(const WorldPoint&, const WorldPoint&) = default;
};

WorldPoint CellToWorld(const Level& level, Cell c);
WorldPoint CellToWorld(int width, int height, Cell c);
// The cell whose square holds the point (it may be off the grid).
Cell WorldToCell(const Level& level, WorldPoint p);
Cell WorldToCell(int width, int height, WorldPoint p);

} // namespace drift::level
