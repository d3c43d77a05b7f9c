#pragma once
// The level model: what a level file says, parsed and checked, with no engine behind it.
// The file format is described in docs/levels.md.
#include "game/level/ParseError.h"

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

// What a cell of the grid is built of. Pieces that stand on a floor cell (the character's start,
// targets, boxes, enemies) leave the tile as Floor and are listed separately.
enum class Tile : std::uint8_t {
    Outside,     // '_': no cell at all
    Floor,       // '.'
    Wall,        // '#'
    Exit,        // 'E': the exit gate
    Escalator,   // '^' '>' '<' 'v' (floor beneath); direction in Level::escalators
    SpikeBlock,  // 'X'
    RoadBlocker, // '+'
    PopUpGate,   // '='
    Vent,        // a digit, linked by a "vent:" line
    Button,      // a letter declared by a "button:" line
    Gate,        // a letter declared by a "gate:" line (a two-leaf gate a button drives)
    Teleport,    // a letter declared by a "teleport:" line (one cell of a line teleporter row)
};

enum class TutorialKind : std::uint8_t {
    None,
    Swipe,       // teaches the first swipe
    SwipeTarget, // the first swipe, then the first smashed target
    HintSkip,    // points a stuck player to the hint and skip buttons
};

struct Tutorial {
    TutorialKind kind = TutorialKind::None;
    // HintSkip only: the watched target (index into Level::targets), the active state that
    // counts as stuck, and the score that goes with it.
    int target = 0;
    bool targetActive = true;
    int score = 0;
};

struct Vent {
    char label = 0;
    Cell cell;
    int destination = -1; // index into Level::vents
};

struct Gate {
    char label = 0;
    Cell cell;
    bool isY = false; // leaves up and down instead of left and right
};

struct Button {
    char label = 0;
    Cell cell;
    int gate = -1; // index into Level::gates
};

// Two rows of line-teleporter cells, paired position by position in reading order.
struct TeleportLine {
    char labelA = 0;
    char labelB = 0;
    std::vector<Cell> rowA;
    std::vector<Cell> rowB;
};

struct Escalator {
    Cell cell;
    Direction direction = Direction::Up;
};

enum class EnemyKind : std::uint8_t { Spike, Gun };

struct Enemy {
    char label = 0;
    EnemyKind kind = EnemyKind::Spike;
    Cell cell;
};

struct Level {
    std::string fileName;
    std::string name;
    std::string script; // name of the level script; empty when the level has none
    Tutorial tutorial;
    float thrust = 50.0f;

    int width = 0;
    int height = 0;
    std::vector<Tile> tiles; // row by row, width * height
    int gridLine = 0;        // line of the file that holds row 0, for messages

    Cell start;
    Cell exit;
    std::vector<Cell> targets; // reading order
    std::vector<Cell> boxes;   // reading order

    std::vector<Escalator> escalators;
    std::vector<Vent> vents;
    std::vector<Gate> gates;
    std::vector<Button> buttons;
    std::vector<TeleportLine> teleportLines;
    std::vector<Enemy> enemies; // in the order of their "enemy:" lines

    bool Inside(Cell c) const {
        return c.col >= 0 && c.row >= 0 && c.col < width && c.row < height;
    }
    int Index(Cell c) const { return c.row * width + c.col; }
    Cell CellOf(int index) const { return {index % width, index / width}; }
    // Off the grid reads as Outside.
    Tile TileAt(Cell c) const { return Inside(c) ? tiles[Index(c)] : Tile::Outside; }

    // True when the level holds only the pieces the slide rules model: floor, walls, the exit,
    // targets and boxes.
    bool OnlyBasicPieces() const;
};

using ParseResult = std::variant<Level, ParseError>;

ParseResult Parse(std::string_view text, std::string_view fileName);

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
