/*
 * Parses a level file into a Level and holds the grid, label and coordinate helpers that work on
 * it. The parser splits the text into lines, reads the header up to the first blank line, fills
 * the grid, and then runs the checks that need both. The header has to come first because it
 * declares the letters that the grid uses. Piece types supply their own header keys and hooks
 * through the registry, and the first error found ends the parse with its line and column.
 */
#include "game/level/Level.h"

#include "game/level/Pieces.h"
#include "game/level/TimedMoves.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <stdexcept>

namespace drift::level {

// The digits follow the layout of a numeric keypad, and FromKeypadDigit reverses them. The '?' is
// reached only by a value outside the enum, and FromKeypadDigit turns it into no direction.
char KeypadDigit(Direction d) {
    switch (d) {
    case Direction::Up:
        return '8';
    case Direction::Down:
        return '2';
    case Direction::Left:
        return '4';
    case Direction::Right:
        return '6';
    }
    return '?';
}

std::optional<Direction> FromKeypadDigit(char c) {
    switch (c) {
    case '8':
        return Direction::Up;
    case '2':
        return Direction::Down;
    case '4':
        return Direction::Left;
    case '6':
        return Direction::Right;
    default:
        return std::nullopt;
    }
}

const char* DirectionName(Direction d) {
    switch (d) {
    case Direction::Up:
        return "up";
    case Direction::Down:
        return "down";
    case Direction::Left:
        return "left";
    case Direction::Right:
        return "right";
    }
    return "?";
}

// Rows count downwards, so going up lowers the row. The result may lie off the board; PieceAt
// accepts such a cell.
Cell Neighbour(Cell c, Direction d) {
    switch (d) {
    case Direction::Up:
        return {c.col, c.row - 1};
    case Direction::Down:
        return {c.col, c.row + 1};
    case Direction::Left:
        return {c.col - 1, c.row};
    case Direction::Right:
        return {c.col + 1, c.row};
    }
    return c;
}

// A cell off the board answers with the `outside` piece, so neighbours can be looked up without a
// bounds check. A cell on the board must already have its piece, which holds for the whole grid
// once Grid has succeeded.
const PieceType& Level::PieceAt(Cell c) const {
    return Inside(c) ? *squares[static_cast<size_t>(Index(c))].piece : *outside;
}

// A piece that lies on the floor has the level's floor under it; any other piece is its own
// ground.
const PieceType& Level::GroundAt(Cell c) const {
    const PieceType& p = PieceAt(c);
    return p.layer == Layer::OnFloor ? *floor : p;
}

std::vector<Cell> Level::CellsOf(std::string_view kind) const {
    std::vector<Cell> out;
    for (size_t i = 0; i < squares.size(); ++i) {
        // A square that has no piece yet is passed over.
        const PieceType* p = squares[i].piece;
        if (p && p->kind == kind) out.push_back(CellOf(static_cast<int>(i)));
    }
    return out;
}

// Lists each piece once, in the order of first appearance. Pieces are compared by address, not by
// kind name.
std::vector<const PieceType*> Level::Kinds() const {
    std::vector<const PieceType*> out;
    for (const Square& s : squares)
        if (s.piece && std::find(out.begin(), out.end(), s.piece) == out.end())
            out.push_back(s.piece);
    return out;
}

// Gives the index into `labels`, or -1 when the letter is not declared. Declare refuses a letter
// that is already taken, so the first match is the only one made that way.
int Level::LabelOf(char letter) const {
    for (size_t i = 0; i < labels.size(); ++i)
        if (labels[i].letter == letter) return static_cast<int>(i);
    return -1;
}

ParseError Level::ErrorAt(Cell c, std::string what) const {
    return ParseError{fileName, gridLine + c.row, c.col + 1, std::move(what)};
}

std::string Level::Where(Cell c) const {
    return "line " + std::to_string(gridLine + c.row) + ", column " + std::to_string(c.col + 1);
}

// The middle of the board is the origin, and y grows upwards while rows grow downwards. On a board
// 5 wide, column 0 lies 2 cells left of the middle; on one 4 wide, it lies 1.5 cells left.
WorldPoint CellToWorld(int width, int height, Cell c) {
    return {(static_cast<float>(c.col) - static_cast<float>(width - 1) / 2.0f) * kCellSize,
            (static_cast<float>(height - 1) / 2.0f - static_cast<float>(c.row)) * kCellSize};
}

WorldPoint CellToWorld(const Level& level, Cell c) {
    return CellToWorld(level.width, level.height, c);
}

Cell WorldToCell(int width, int height, WorldPoint p) {
    const float col = p.x / kCellSize + static_cast<float>(width - 1) / 2.0f;
    const float row = static_cast<float>(height - 1) / 2.0f - p.y / kCellSize;
    // Adding a half and taking the floor rounds to the nearest cell on both sides of zero: -0.7
    // becomes -1, where a plain cast of -0.2 would give 0. The cell is not clamped, so a point off
    // the board gives a cell off the board.
    return {static_cast<int>(std::floor(col + 0.5f)), static_cast<int>(std::floor(row + 0.5f))};
}

Cell WorldToCell(const Level& level, WorldPoint p) {
    return WorldToCell(level.width, level.height, p);
}

namespace {

// Splits at spaces and tabs. The tokens are views into `s`, so its text must outlive them, and
// firstColumn is the file column of s[0], which lets later errors point at the exact word.
std::vector<Token> Tokens(std::string_view s, int firstColumn) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t')
            ++j;
        // Blanks at the end of the text leave i equal to j, and no empty token is added.
        if (j > i) out.push_back({s.substr(i, j - i), firstColumn + static_cast<int>(i)});
        i = j;
    }
    return out;
}

// An empty line counts as blank too.
bool IsBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; });
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::optional<int> ToInt(std::string_view s) {
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be one number, so "3x", an empty text and a value too large for int all
    // give nothing. A minus sign is accepted, which is why callers check the range themselves.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// from_chars also reads "inf" and "nan" as floats, so a caller that needs a finite number must
// test for it.
std::optional<float> ToFloat(std::string_view s) {
    float value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::string Quote(char c) {
    return std::string("'") + c + "'";
}
std::string Quote(std::string_view s) {
    return "'" + std::string(s) + "'";
}

// What fits on one line of the lobby.
constexpr size_t kNoteLength = 60;

// Tutorials watch targets by their number, so the level must have that many.
constexpr std::string_view kTargetKind = "target";

// Serves for one parse: Run moves the finished level out. It keeps views into the text and a
// reference to the registry, so both must outlive it.
class Parser {
public:
    Parser(std::string_view text, std::string_view fileName, const PieceRegistry& pieces)
        : text_(text), pieces_(pieces) {
        level_.fileName = std::string(fileName);
        level_.outside = pieces.OfLayer(Layer::None);
        level_.floor = pieces.OfLayer(Layer::Floor);
        // No level text can cause this, so it is thrown as a programming error and not returned as
        // a ParseError.
        if (!level_.outside || !level_.floor)
            throw std::logic_error("the piece registry needs a floor and a 'nothing' piece");
    }

    ParseResult Run() {
        // The size is checked before anything is split, so an oversized file costs no further
        // work.
        if (text_.size() > kMaxLevelBytes)
            return Fail(1, 1,
                        "the file is larger than " + std::to_string(kMaxLevelBytes) + " bytes");
        SplitLines();
        if (lines_.size() > static_cast<size_t>(kMaxLevelLines))
            return Fail(kMaxLevelLines + 1, 1,
                        "more than " + std::to_string(kMaxLevelLines) + " lines");
        size_t i = 0;
        // Header: everything up to the first blank line.
        for (; i < lines_.size() && !IsBlank(lines_[i]); ++i) {
            // Only lines that are not blank get here, so Header may look at the first character
            // without a check. A file that starts with a blank line has no header at all and fails
            // on the missing name.
            if (auto e = Header(static_cast<int>(i) + 1, lines_[i])) return *e;
        }
        if (!hasName_) return Fail(1, 1, "the header has no 'name:' line");
        while (i < lines_.size() && IsBlank(lines_[i]))
            ++i;
        if (i == lines_.size())
            return Fail(static_cast<int>(lines_.size()), 1, "no grid after the header");
        const size_t gridBegin = i;
        while (i < lines_.size() && !IsBlank(lines_[i]))
            ++i;
        const size_t gridEnd = i;
        // The error points at the first row too many.
        if (gridEnd - gridBegin > static_cast<size_t>(kMaxBoardSide))
            return Fail(static_cast<int>(gridBegin + kMaxBoardSide) + 1, 1,
                        "the grid has more than " + std::to_string(kMaxBoardSide) + " rows");
        // Measuring the first row is enough, because Grid refuses rows of any other length. Both
        // limits come before Grid, so the number of squares it allocates is bounded.
        if (lines_[gridBegin].size() > static_cast<size_t>(kMaxBoardSide))
            return Fail(static_cast<int>(gridBegin) + 1, kMaxBoardSide + 1,
                        "the grid has more than " + std::to_string(kMaxBoardSide) + " columns");
        for (; i < lines_.size(); ++i) {
            if (!IsBlank(lines_[i]))
                return Fail(static_cast<int>(i) + 1, 1,
                            "text after the grid (the grid ends at the first blank line)");
        }
        if (auto e = Grid(gridBegin, gridEnd)) return *e;
        // These hooks wait until every square has its piece, and they run before the checks of the
        // whole board.
        for (const PieceType* piece : pieces_.all()) {
            if (!piece->finish) continue;
            if (auto e = piece->finish(level_)) return *e;
        }
        if (auto e = ClosedBoard()) return *e;
        if (auto e = Resolve()) return *e;
        return std::move(level_);
    }

private:
    ParseError Fail(int line, int column, std::string what) const {
        return ParseError{level_.fileName, line, column, std::move(what)};
    }

    void SplitLines() {
        size_t pos = 0;
        // The `<=` lets an empty text give one empty line, and a text that ends in a newline one
        // line too many, which is dropped below: "a\nb\n" gives two lines.
        while (pos <= text_.size()) {
            size_t nl = text_.find('\n', pos);
            if (nl == std::string_view::npos) nl = text_.size();
            std::string_view line = text_.substr(pos, nl - pos);
            // One carriage return is removed, so files with Windows line ends parse alike and the
            // grid rows keep their true width.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            lines_.push_back(line);
            pos = nl + 1;
        }
        // A final newline does not start another line.
        if (!lines_.empty() && lines_.back().empty() && !text_.empty() && text_.back() == '\n')
            lines_.pop_back();
    }

    std::optional<ParseError> Header(int line, std::string_view s) {
        if (s.front() == ';') return std::nullopt; // a comment
        const size_t colon = s.find(':');
        size_t keyEnd = 0;
        // The key must be lower-case letters or hyphens right up to the first colon: "name: x"
        // passes, "Name: x" and "name : x" do not.
        while (keyEnd < s.size() && ((s[keyEnd] >= 'a' && s[keyEnd] <= 'z') || s[keyEnd] == '-'))
            ++keyEnd;
        if (colon == std::string_view::npos || keyEnd == 0 || keyEnd != colon)
            return Fail(line, 1,
                        "bad header line: expected 'key: value' (a blank line separates the "
                        "header from the grid)");
        const std::string_view key = s.substr(0, colon);
        // The colon's index counts from 0 and columns from 1, so the text after it starts at index
        // + 2. In "name: Ice" the colon has index 4, the value starts at column 6 and the word at
        // column 7.
        const int valueColumn = static_cast<int>(colon) + 2;
        std::vector<Token> tokens = Tokens(s.substr(colon + 1), valueColumn);
        if (tokens.empty())
            return Fail(line, valueColumn, "bad header line: " + Quote(key) + " has no value");

        // These keys set a single value, so a second line would silently replace the first. Keys
        // that belong to pieces are not held to this here.
        if (key == "name" || key == "script" || key == "tutorial" || key == "thrust" ||
            key == "note" || key == "timed" || key == "spinner") {
            if (!singleKeys_.insert({std::string(key), line}).second)
                return Fail(line, 1, "bad header line: " + Quote(key) + " given twice");
        }
        if (key == "name" || key == "note") {
            // Free text, from its first word to its last.
            const size_t from = static_cast<size_t>(tokens.front().column - 1);
            const size_t to =
                static_cast<size_t>(tokens.back().column - 1) + tokens.back().text.size();
            if (key == "note" && to - from > kNoteLength)
                return Fail(line, tokens.front().column,
                            "bad header line: a note is at most " + std::to_string(kNoteLength) +
                                " characters (it is one line in the lobby)");
            (key == "name" ? level_.name : level_.note) = std::string(s.substr(from, to - from));
            // A note line must not undo a name that was already seen.
            hasName_ = hasName_ || key == "name";
            return std::nullopt;
        }
        if (key == "spinner") {
            if (tokens.size() != 1 || (tokens[0].text != "true" && tokens[0].text != "false"))
                return Fail(line, tokens[0].column, "bad header line: spinner is true or false");
            level_.spinner = tokens[0].text == "true";
            return std::nullopt;
        }
        if (key == "script") {
            const Token& t = tokens[0];
            const bool ok =
                tokens.size() == 1 && std::all_of(t.text.begin(), t.text.end(), [](char c) {
                    return IsLetter(c) || IsDigit(c) || c == '_';
                });
            if (!ok)
                return Fail(line, t.column,
                            "bad header line: a script is one name of letters, digits and '_'");
            level_.script = std::string(t.text);
            // The line is kept with the script so that it can still be named after the header has
            // been read.
            level_.scriptLine = line;
            return std::nullopt;
        }
        if (key == "timed") {
            auto moves = ParseTimedMoves(tokens);
            // The tokens carry file columns, so the error's column can be passed on as it is.
            if (auto* e = std::get_if<TimedMovesError>(&moves))
                return Fail(line, e->column, "bad header line: " + e->what);
            level_.timed = std::move(std::get<std::vector<TimedMove>>(moves));
            level_.timedLine = line;
            return std::nullopt;
        }
        if (key == "thrust") {
            const auto v = ToFloat(tokens[0].text);
            // Written as a negated comparison so that NaN fails as well; isfinite then refuses
            // infinity.
            if (tokens.size() != 1 || !v || !(*v > 0.0f) || !std::isfinite(*v))
                return Fail(line, tokens[0].column, "bad header line: thrust is a positive number");
            level_.thrust = *v;
            return std::nullopt;
        }
        if (key == "tutorial") return TutorialLine(line, tokens);
        // Any other key is looked up among the pieces. `found` is used only when a piece was
        // returned, and the tokens can be moved because nothing below needs them.
        const HeaderKey* found = nullptr;
        if (const PieceType* piece = pieces_.ByKey(key, &found)) {
            HeaderLine header(level_, pieces_, *piece, line, std::move(tokens));
            return found->read(header);
        }
        return Fail(line, 1, "bad header line: unknown key " + Quote(key));
    }

    // Reads the kind from the first token and the settings from the rest. Settings may come in any
    // order, and a repeated one replaces the earlier value.
    std::optional<ParseError> TutorialLine(int line, const std::vector<Token>& tokens) {
        static const std::map<std::string_view, TutorialKind> kinds = {
            {"none", TutorialKind::None},
            {"swipe", TutorialKind::Swipe},
            {"swipe-target", TutorialKind::SwipeTarget},
            {"hint-skip", TutorialKind::HintSkip},
        };
        const auto kind = kinds.find(tokens[0].text);
        if (kind == kinds.end())
            return Fail(line, tokens[0].column,
                        "bad header line: tutorial is none, swipe, swipe-target or hint-skip");
        level_.tutorial.kind = kind->second;
        // Remembering a position here makes Resolve check the default target too, so hint-skip in
        // a level without targets is an error. The other kinds record none and skip that check.
        if (kind->second == TutorialKind::HintSkip)
            tutorialTarget_ = {line, tokens[0].column}; // it watches target 1 unless told otherwise
        for (size_t i = 1; i < tokens.size(); ++i) {
            const Token& t = tokens[i];
            if (kind->second != TutorialKind::HintSkip)
                return Fail(line, t.column, "bad header line: only hint-skip takes settings");
            // Without '=' the whole token is the name and the value is empty, which the number and
            // true/false tests below refuse.
            const size_t eq = t.text.find('=');
            const std::string_view name = t.text.substr(0, eq);
            const std::string_view value =
                eq == std::string_view::npos ? "" : t.text.substr(eq + 1);
            // For "target=3" starting at column 21 the '=' is 6 further on, so the value is at
            // column 28.
            const int valueColumn = t.column + static_cast<int>(eq) + 1;
            if (name == "target") {
                const auto n = ToInt(value);
                if (!n || *n < 1)
                    return Fail(line, valueColumn,
                                "bad header line: target=N counts targets from 1");
                // The file counts targets from 1 and the level from 0, so target=3 is stored as 2
                // and needs at least three targets.
                level_.tutorial.target = *n - 1;
                tutorialTarget_ = {line, valueColumn};
            } else if (name == "active" && (value == "true" || value == "false")) {
                level_.tutorial.targetActive = value == "true";
            } else if (name == "score" && ToInt(value) && *ToInt(value) >= 0) {
                level_.tutorial.score = *ToInt(value);
            } else {
                return Fail(line, t.column,
                            "bad header line: expected target=N, active=true|false or score=N");
            }
        }
        return std::nullopt;
    }

    // The first row sets the width, and a space at the end of a row counts as a cell. Squares are
    // allocated before any is placed, so the hooks called from Place can already rely on the final
    // size.
    std::optional<ParseError> Grid(size_t begin, size_t end) {
        Level& L = level_;
        L.gridLine = static_cast<int>(begin) + 1;
        L.width = static_cast<int>(lines_[begin].size());
        L.height = static_cast<int>(end - begin);
        L.squares.assign(static_cast<size_t>(L.width * L.height), Square{});
        for (size_t r = begin; r < end; ++r) {
            const std::string_view row = lines_[r];
            const int line = static_cast<int>(r) + 1;
            if (static_cast<int>(row.size()) != L.width) {
                // Points at the first missing or surplus cell: with a width of 8, a row of 6 gives
                // column 7 and a row of 10 gives column 9.
                const int column = std::min(static_cast<int>(row.size()), L.width) + 1;
                return Fail(line, column,
                            "ragged grid: this row has " + std::to_string(row.size()) +
                                " cells, the first row has " + std::to_string(L.width));
            }
            for (int col = 0; col < L.width; ++col) {
                const Cell cell{col, static_cast<int>(r - begin)};
                if (auto e = Place(row[static_cast<size_t>(col)], cell)) return e;
            }
        }
        return std::nullopt;
    }

    // What one character of the grid stands for: a piece's own character, or a letter the
    // header declared. Anything else is a piece this build does not know.
    std::optional<ParseError> Place(char ch, Cell cell) {
        Square& square = level_.squares[static_cast<size_t>(level_.Index(cell))];
        square.glyph = ch;
        // A piece's own character is tried before the declared letters. Declare accepts only
        // letters the registry leaves free for labels.
        if (const PieceType* piece = pieces_.ByGlyph(ch)) {
            square.piece = piece;
        } else {
            const int index = level_.LabelOf(ch);
            if (index < 0)
                return level_.ErrorAt(
                    cell, "unknown character " + Quote(ch) +
                              (pieces_.IsLabelLetter(ch)
                                   ? " (a letter or digit must be declared in the header)"
                                   : " (no piece of this build is drawn so)"));
            Label& label = level_.labels[static_cast<size_t>(index)];
            // A label marked `once` takes a single cell; the message names the first one so that
            // both places can be found.
            if (label.once && !label.cells.empty())
                return level_.ErrorAt(cell, std::string(label.piece->kind) + " " + Quote(ch) +
                                                " is on the grid twice (the first is at " +
                                                level_.Where(label.cells.front()) + ")");
            label.cells.push_back(cell);
            square.piece = label.piece;
            square.label = index;
        }
        // The hook runs after the square and its label are filled in, so it can read both, but
        // cells further on in the grid are not placed yet. It returns only a reason, and the
        // position is added here.
        if (square.piece->place) {
            if (auto why = square.piece->place(level_, cell))
                return level_.ErrorAt(cell, std::move(*why));
        }
        return std::nullopt;
    }

    // Every cell that can be entered has cells (or walls) around it, so nothing slides off the
    // board; only pieces the character ends in may sit at its edge.
    std::optional<ParseError> ClosedBoard() const {
        const Level& L = level_;
        for (int i = 0; i < L.width * L.height; ++i) {
            const Cell c = L.CellOf(i);
            // Going by the ground means that a cell with a piece lying on the floor is checked
            // like the floor itself. Solid cells and those of the 'nothing' layer cannot be
            // entered and need no border.
            const PieceType& ground = L.GroundAt(c);
            if (ground.layer == Layer::None || ground.layer == Layer::Solid || L.PieceAt(c).edgeOk)
                continue;
            for (Direction d : kDirections) {
                // A neighbour off the board yields the `outside` piece, so the board's edge and a
                // 'nothing' cell in the middle of the grid are caught by the same test.
                if (L.PieceAt(Neighbour(c, d)).layer == Layer::None)
                    return L.ErrorAt(c, std::string("this cell is open to the outside on its ") +
                                            DirectionName(d) +
                                            " side (close the board with walls)");
            }
        }
        return std::nullopt;
    }

    // Checks that need both the header and the grid.
    std::optional<ParseError> Resolve() const {
        // A declared letter that was never drawn is reported where it was declared, as there is no
        // cell to point at.
        for (const Label& l : level_.labels) {
            if (l.cells.empty())
                return Fail(l.line, l.column,
                            "link to nowhere: " + std::string(l.piece->kind) + " " +
                                Quote(l.letter) + " is not on the grid");
        }
        const size_t targets = level_.CellsOf(kTargetKind).size();
        if (tutorialTarget_.line > 0 && level_.tutorial.target >= static_cast<int>(targets))
            return Fail(tutorialTarget_.line, tutorialTarget_.column,
                        "link to nowhere: the level has " + std::to_string(targets) + " targets");
        return std::nullopt;
    }

    std::string_view text_;
    const PieceRegistry& pieces_;
    std::vector<std::string_view> lines_;
    Level level_;
    bool hasName_ = false;
    // Header keys already given, for the keys allowed only once.
    std::map<std::string, int> singleKeys_;
    struct {
        int line = 0;
        int column = 0;
    } tutorialTarget_;
};

} // namespace

// Adds a label for the piece whose header line is being read. Its cells stay empty until Place
// meets the letter on the grid, and the line and column are stored so that Resolve can report a
// letter never drawn.
std::optional<ParseError> HeaderLine::Declare(const Token& letter, int variant, bool once,
                                              int* index) {
    if (letter.text.size() != 1 || !registry_.IsLabelLetter(letter.text[0]))
        return Fail(letter.column, Quote(letter.text) +
                                       " is not a free letter or digit (one that is no piece's "
                                       "own character)");
    const char c = letter.text[0];
    // Letters are shared by all pieces, so one declared for another kind is refused too.
    if (const int earlier = level_.LabelOf(c); earlier >= 0) {
        const Label& l = level_.labels[static_cast<size_t>(earlier)];
        return Fail(letter.column, Quote(c) + " is already declared on line " +
                                       std::to_string(l.line) + " (" + std::string(l.piece->kind) +
                                       ")");
    }
    // The size before the push is the new label's index. An index stays right as more labels are
    // added, while a pointer into the vector could be invalidated.
    if (index) *index = static_cast<int>(level_.labels.size());
    level_.labels.push_back({c, &piece_, variant, -1, line_, letter.column, once, {}});
    return std::nullopt;
}

ParseError HeaderLine::Fail(int column, std::string what) const {
    return ParseError{level_.fileName, line_, column, "bad header line: " + std::move(what)};
}

// The level keeps pointers to the registry's pieces, so `pieces` must outlive the result and not
// just this call.
ParseResult Parse(std::string_view text, std::string_view fileName, const PieceRegistry& pieces) {
    return Parser(text, fileName, pieces).Run();
}

// Uses the registry that Pieces() supplies.
ParseResult Parse(std::string_view text, std::string_view fileName) {
    return Parse(text, fileName, Pieces());
}

} // namespace drift::level
