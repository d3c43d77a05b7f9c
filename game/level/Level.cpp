#include "game/level/Level.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

namespace drift::level {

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

bool Level::OnlyBasicPieces() const {
    return std::all_of(tiles.begin(), tiles.end(),
                       [](Tile t) {
                           return t == Tile::Outside || t == Tile::Floor || t == Tile::Wall ||
                                  t == Tile::Exit;
                       }) &&
           enemies.empty();
}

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
    return {static_cast<int>(std::floor(col + 0.5f)), static_cast<int>(std::floor(row + 0.5f))};
}

Cell WorldToCell(const Level& level, WorldPoint p) {
    return WorldToCell(level.width, level.height, p);
}

namespace {

struct Token {
    std::string_view text;
    int column = 0; // 1-based column in the file's line
};

std::vector<Token> Tokens(std::string_view s, int firstColumn) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t')
            ++j;
        if (j > i) out.push_back({s.substr(i, j - i), firstColumn + static_cast<int>(i)});
        i = j;
    }
    return out;
}

bool IsBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; });
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
// Letters with a fixed meaning on the grid; every other letter is a label the header declares.
bool IsFixedLetter(char c) {
    return c == 'E' || c == 'X' || c == 'v';
}
bool IsLabelLetter(char c) {
    return IsLetter(c) && !IsFixedLetter(c);
}

std::optional<int> ToInt(std::string_view s) {
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::optional<float> ToFloat(std::string_view s) {
    float value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

struct Error {
    int line;
    int column;
    std::string what;
};

std::string Quote(char c) {
    return std::string("'") + c + "'";
}
std::string Quote(std::string_view s) {
    return "'" + std::string(s) + "'";
}

enum class Role { Vent, Gate, Button, Teleport, Enemy };

const char* RoleName(Role r) {
    switch (r) {
    case Role::Vent:
        return "vent";
    case Role::Gate:
        return "gate";
    case Role::Button:
        return "button";
    case Role::Teleport:
        return "teleport row";
    case Role::Enemy:
        return "enemy";
    }
    return "?";
}

// A label met in the header, and where, so grid checks can point back at it.
struct Declared {
    Role role;
    int line;
    int column;
    int index; // into the level's list of that role (a teleport label: the line's index)
    bool rowA = true;
};

struct Link {
    char from;
    char to;
    int line;
    int columnFrom;
    int columnTo;
};

class Parser {
public:
    Parser(std::string_view text, std::string_view fileName) : text_(text) {
        level_.fileName = std::string(fileName);
    }

    ParseResult Run() {
        SplitLines();
        size_t i = 0;
        // Header: everything up to the first blank line.
        for (; i < lines_.size() && !IsBlank(lines_[i]); ++i) {
            if (auto e = HeaderLine(static_cast<int>(i) + 1, lines_[i])) return Fail(*e);
        }
        if (!hasName_) return Fail({1, 1, "the header has no 'name:' line"});
        while (i < lines_.size() && IsBlank(lines_[i]))
            ++i;
        if (i == lines_.size())
            return Fail({static_cast<int>(lines_.size()), 1, "no grid after the header"});
        const size_t gridBegin = i;
        while (i < lines_.size() && !IsBlank(lines_[i]))
            ++i;
        const size_t gridEnd = i;
        for (; i < lines_.size(); ++i) {
            if (!IsBlank(lines_[i]))
                return Fail({static_cast<int>(i) + 1, 1,
                             "text after the grid (the grid ends at the first blank line)"});
        }
        if (auto e = Grid(gridBegin, gridEnd)) return Fail(*e);
        if (auto e = Resolve()) return Fail(*e);
        return std::move(level_);
    }

private:
    ParseResult Fail(const Error& e) const {
        return ParseError{level_.fileName, e.line, e.column, e.what};
    }

    void SplitLines() {
        size_t pos = 0;
        while (pos <= text_.size()) {
            size_t nl = text_.find('\n', pos);
            if (nl == std::string_view::npos) nl = text_.size();
            std::string_view line = text_.substr(pos, nl - pos);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            lines_.push_back(line);
            pos = nl + 1;
        }
        // A final newline does not start another line.
        if (!lines_.empty() && lines_.back().empty() && !text_.empty() && text_.back() == '\n')
            lines_.pop_back();
    }

    std::optional<Error> HeaderLine(int line, std::string_view s) {
        if (s.front() == ';') return std::nullopt; // a comment
        const size_t colon = s.find(':');
        size_t keyEnd = 0;
        while (keyEnd < s.size() && ((s[keyEnd] >= 'a' && s[keyEnd] <= 'z') || s[keyEnd] == '-'))
            ++keyEnd;
        if (colon == std::string_view::npos || keyEnd == 0 || keyEnd != colon)
            return Error{line, 1,
                         "bad header line: expected 'key: value' (a blank line separates the "
                         "header from the grid)"};
        const std::string_view key = s.substr(0, colon);
        const int valueColumn = static_cast<int>(colon) + 2;
        const std::vector<Token> tokens = Tokens(s.substr(colon + 1), valueColumn);
        if (tokens.empty())
            return Error{line, valueColumn, "bad header line: " + Quote(key) + " has no value"};

        if (key == "name" || key == "script" || key == "tutorial" || key == "thrust") {
            if (!singleKeys_.insert({std::string(key), line}).second)
                return Error{line, 1, "bad header line: " + Quote(key) + " given twice"};
        }
        if (key == "name") {
            const size_t from = static_cast<size_t>(tokens.front().column - 1);
            const size_t to =
                static_cast<size_t>(tokens.back().column - 1) + tokens.back().text.size();
            level_.name = std::string(s.substr(from, to - from));
            hasName_ = true;
            return std::nullopt;
        }
        if (key == "script") {
            const Token& t = tokens[0];
            const bool ok =
                tokens.size() == 1 && std::all_of(t.text.begin(), t.text.end(), [](char c) {
                    return IsLetter(c) || IsDigit(c) || c == '_';
                });
            if (!ok)
                return Error{line, t.column,
                             "bad header line: a script is one name of letters, digits and '_'"};
            level_.script = std::string(t.text);
            return std::nullopt;
        }
        if (key == "thrust") {
            const auto v = ToFloat(tokens[0].text);
            if (tokens.size() != 1 || !v || !(*v > 0.0f) || !std::isfinite(*v))
                return Error{line, tokens[0].column,
                             "bad header line: thrust is a positive number"};
            level_.thrust = *v;
            return std::nullopt;
        }
        if (key == "tutorial") return TutorialLine(line, tokens);
        if (key == "vent") return VentLine(line, tokens);
        if (key == "gate") return GateLine(line, tokens);
        if (key == "button") return ButtonLine(line, tokens);
        if (key == "teleport") return TeleportLine(line, tokens);
        if (key == "enemy") return EnemyLine(line, tokens);
        return Error{line, 1, "bad header line: unknown key " + Quote(key)};
    }

    std::optional<Error> TutorialLine(int line, const std::vector<Token>& tokens) {
        static const std::map<std::string_view, TutorialKind> kinds = {
            {"none", TutorialKind::None},
            {"swipe", TutorialKind::Swipe},
            {"swipe-target", TutorialKind::SwipeTarget},
            {"hint-skip", TutorialKind::HintSkip},
        };
        const auto kind = kinds.find(tokens[0].text);
        if (kind == kinds.end())
            return Error{line, tokens[0].column,
                         "bad header line: tutorial is none, swipe, swipe-target or hint-skip"};
        level_.tutorial.kind = kind->second;
        if (kind->second == TutorialKind::HintSkip)
            tutorialTarget_ = {line, tokens[0].column}; // it watches target 1 unless told otherwise
        for (size_t i = 1; i < tokens.size(); ++i) {
            const Token& t = tokens[i];
            if (kind->second != TutorialKind::HintSkip)
                return Error{line, t.column, "bad header line: only hint-skip takes settings"};
            const size_t eq = t.text.find('=');
            const std::string_view name = t.text.substr(0, eq);
            const std::string_view value =
                eq == std::string_view::npos ? "" : t.text.substr(eq + 1);
            const int valueColumn = t.column + static_cast<int>(eq) + 1;
            if (name == "target") {
                const auto n = ToInt(value);
                if (!n || *n < 1)
                    return Error{line, valueColumn,
                                 "bad header line: target=N counts targets from 1"};
                level_.tutorial.target = *n - 1;
                tutorialTarget_ = {line, valueColumn};
            } else if (name == "active" && (value == "true" || value == "false")) {
                level_.tutorial.targetActive = value == "true";
            } else if (name == "score" && ToInt(value) && *ToInt(value) >= 0) {
                level_.tutorial.score = *ToInt(value);
            } else {
                return Error{line, t.column,
                             "bad header line: expected target=N, active=true|false or score=N"};
            }
        }
        return std::nullopt;
    }

    std::optional<Error> Declare(char label, Role role, int line, int column, int index,
                                 bool rowA = true) {
        auto [it, fresh] = declared_.insert({label, Declared{role, line, column, index, rowA}});
        if (!fresh)
            return Error{line, column,
                         "bad header line: " + Quote(label) + " is already declared as a " +
                             RoleName(it->second.role) + " on line " +
                             std::to_string(it->second.line)};
        return std::nullopt;
    }

    // "A -> B" or "A <-> B" with single-character labels; returns whether the link goes both ways.
    std::optional<Error> Arrow(int line, const std::vector<Token>& tokens, std::string_view what,
                               bool allowBoth, bool& both) {
        const bool shape = tokens.size() == 3 && tokens[0].text.size() == 1 &&
                           tokens[2].text.size() == 1 &&
                           (tokens[1].text == "->" || (allowBoth && tokens[1].text == "<->"));
        if (!shape)
            return Error{line, tokens[0].column, "bad header line: expected " + std::string(what)};
        both = tokens[1].text == "<->";
        return std::nullopt;
    }

    std::optional<Error> VentLine(int line, const std::vector<Token>& tokens) {
        bool both = false;
        if (auto e = Arrow(line, tokens, "'vent: 1 -> 2' or 'vent: 1 <-> 2'", true, both)) return e;
        for (int k : {0, 2}) {
            if (!IsDigit(tokens[k].text[0]))
                return Error{line, tokens[k].column, "bad header line: vents are digits"};
        }
        links_.push_back(
            {tokens[0].text[0], tokens[2].text[0], line, tokens[0].column, tokens[2].column});
        if (both)
            links_.push_back(
                {tokens[2].text[0], tokens[0].text[0], line, tokens[2].column, tokens[0].column});
        return std::nullopt;
    }

    std::optional<Error> GateLine(int line, const std::vector<Token>& tokens) {
        const Token& t = tokens[0];
        if (t.text.size() != 1 || !IsLabelLetter(t.text[0]) || tokens.size() > 2 ||
            (tokens.size() == 2 && tokens[1].text != "x" && tokens[1].text != "y"))
            return Error{line, t.column, "bad header line: expected 'gate: G' or 'gate: G y'"};
        const bool isY = tokens.size() == 2 && tokens[1].text == "y";
        const char label = t.text[0];
        auto found = declared_.find(label);
        if (found != declared_.end() && found->second.role == Role::Gate &&
            !gateLines_.count(label)) {
            // Declared already as a button's gate: this line only sets its leaves.
            level_.gates[found->second.index].isY = isY;
        } else {
            if (auto e = Declare(label, Role::Gate, line, t.column,
                                 static_cast<int>(level_.gates.size())))
                return e;
            level_.gates.push_back({label, {}, isY});
        }
        gateLines_.insert(label);
        return std::nullopt;
    }

    std::optional<Error> ButtonLine(int line, const std::vector<Token>& tokens) {
        bool both = false;
        if (auto e = Arrow(line, tokens, "'button: a -> G'", false, both)) return e;
        for (int k : {0, 2}) {
            if (!IsLabelLetter(tokens[k].text[0]))
                return Error{
                    line, tokens[k].column,
                    "bad header line: buttons and gates are letters other than E, X and v"};
        }
        const char gate = tokens[2].text[0];
        auto found = declared_.find(gate);
        int gateIndex = 0;
        if (found == declared_.end()) {
            gateIndex = static_cast<int>(level_.gates.size());
            Declare(gate, Role::Gate, line, tokens[2].column, gateIndex);
            level_.gates.push_back({gate, {}, false});
        } else if (found->second.role != Role::Gate) {
            return Error{line, tokens[2].column,
                         "bad header line: " + Quote(gate) + " is a " +
                             RoleName(found->second.role) + ", not a gate"};
        } else {
            gateIndex = found->second.index;
        }
        if (auto e = Declare(tokens[0].text[0], Role::Button, line, tokens[0].column,
                             static_cast<int>(level_.buttons.size())))
            return e;
        level_.buttons.push_back({tokens[0].text[0], {}, gateIndex});
        return std::nullopt;
    }

    std::optional<Error> TeleportLine(int line, const std::vector<Token>& tokens) {
        bool both = false;
        if (auto e = Arrow(line, tokens, "'teleport: a <-> b'", true, both)) return e;
        if (!both)
            return Error{line, tokens[1].column,
                         "bad header line: teleport rows always pair both ways (<->)"};
        for (int k : {0, 2}) {
            if (!IsLabelLetter(tokens[k].text[0]))
                return Error{line, tokens[k].column,
                             "bad header line: teleport rows are letters other than E, X and v"};
        }
        const int index = static_cast<int>(level_.teleportLines.size());
        if (auto e =
                Declare(tokens[0].text[0], Role::Teleport, line, tokens[0].column, index, true))
            return e;
        if (auto e =
                Declare(tokens[2].text[0], Role::Teleport, line, tokens[2].column, index, false))
            return e;
        level_.teleportLines.push_back({tokens[0].text[0], tokens[2].text[0], {}, {}});
        return std::nullopt;
    }

    std::optional<Error> EnemyLine(int line, const std::vector<Token>& tokens) {
        const Token& t = tokens[0];
        if (tokens.size() != 2 || t.text.size() != 1 || !IsLabelLetter(t.text[0]) ||
            (tokens[1].text != "spike" && tokens[1].text != "gun"))
            return Error{line, t.column,
                         "bad header line: expected 'enemy: s spike' or 'enemy: g gun'"};
        if (auto e = Declare(t.text[0], Role::Enemy, line, t.column,
                             static_cast<int>(level_.enemies.size())))
            return e;
        level_.enemies.push_back(
            {t.text[0], tokens[1].text == "spike" ? EnemyKind::Spike : EnemyKind::Gun, {}});
        return std::nullopt;
    }

    std::optional<Error> Grid(size_t begin, size_t end) {
        Level& L = level_;
        L.gridLine = static_cast<int>(begin) + 1;
        L.width = static_cast<int>(lines_[begin].size());
        L.height = static_cast<int>(end - begin);
        L.tiles.assign(static_cast<size_t>(L.width * L.height), Tile::Outside);
        std::optional<Cell> start;
        std::optional<Cell> exit;
        for (size_t r = begin; r < end; ++r) {
            const std::string_view row = lines_[r];
            const int line = static_cast<int>(r) + 1;
            if (static_cast<int>(row.size()) != L.width) {
                const int column = std::min(static_cast<int>(row.size()), L.width) + 1;
                return Error{line, column,
                             "ragged grid: this row has " + std::to_string(row.size()) +
                                 " cells, the first row has " + std::to_string(L.width)};
            }
            for (int col = 0; col < L.width; ++col) {
                const char ch = row[static_cast<size_t>(col)];
                const Cell cell{col, static_cast<int>(r - begin)};
                Tile& tile = L.tiles[static_cast<size_t>(L.Index(cell))];
                tile = Tile::Floor;
                switch (ch) {
                case '.':
                    break;
                case '#':
                    tile = Tile::Wall;
                    break;
                case '_':
                    tile = Tile::Outside;
                    break;
                case '@':
                    if (start)
                        return Error{line, col + 1,
                                     "a second character start '@' (the first is at " +
                                         Where(*start) + ")"};
                    start = cell;
                    break;
                case 'E':
                    if (exit)
                        return Error{line, col + 1,
                                     "a second exit 'E' (the first is at " + Where(*exit) + ")"};
                    exit = cell;
                    tile = Tile::Exit;
                    break;
                case '*':
                    L.targets.push_back(cell);
                    break;
                case '$':
                    L.boxes.push_back(cell);
                    break;
                case '^':
                    L.escalators.push_back({cell, Direction::Up});
                    tile = Tile::Escalator;
                    break;
                case 'v':
                    L.escalators.push_back({cell, Direction::Down});
                    tile = Tile::Escalator;
                    break;
                case '<':
                    L.escalators.push_back({cell, Direction::Left});
                    tile = Tile::Escalator;
                    break;
                case '>':
                    L.escalators.push_back({cell, Direction::Right});
                    tile = Tile::Escalator;
                    break;
                case 'X':
                    tile = Tile::SpikeBlock;
                    break;
                case '+':
                    tile = Tile::RoadBlocker;
                    break;
                case '=':
                    tile = Tile::PopUpGate;
                    break;
                default:
                    if (auto e = LabelCell(ch, cell, line, col + 1, tile)) return e;
                }
            }
        }
        if (!start) return Error{L.gridLine, 1, "no character start '@' on the grid"};
        if (!exit) return Error{L.gridLine, 1, "no exit 'E' on the grid"};
        L.start = *start;
        L.exit = *exit;
        // An open gate is a small trigger a box would slide over; with one way in, a box always
        // stops in front of the gate and the character can only enter it, never pass it.
        int ways = 0;
        for (Direction d : kDirections) {
            const Tile t = L.TileAt(Neighbour(*exit, d));
            if (t != Tile::Wall && t != Tile::Outside) ++ways;
        }
        if (ways != 1)
            return Error{L.gridLine + exit->row, exit->col + 1,
                         "the exit 'E' must be a dead end with one way in (it has " +
                             std::to_string(ways) + ")"};
        for (int i = 0; i < L.width * L.height; ++i) {
            const Tile t = L.tiles[static_cast<size_t>(i)];
            if (t == Tile::Wall || t == Tile::Outside || t == Tile::Exit) continue;
            const Cell c = L.CellOf(i);
            for (Direction d : kDirections) {
                if (L.TileAt(Neighbour(c, d)) == Tile::Outside)
                    return Error{L.gridLine + c.row, c.col + 1,
                                 std::string("this cell is open to the outside on its ") +
                                     DirectionName(d) + " side (close the board with walls)"};
            }
        }
        return std::nullopt;
    }

    std::optional<Error> LabelCell(char ch, Cell cell, int line, int column, Tile& tile) {
        if (!IsDigit(ch) && !IsLabelLetter(ch))
            return Error{line, column, "unknown character " + Quote(ch)};
        if (IsDigit(ch)) {
            if (labelCells_.count(ch))
                return Error{line, column, "vent " + Quote(ch) + " is on the grid twice"};
            labelCells_[ch] = cell;
            ventIndex_[ch] = static_cast<int>(level_.vents.size());
            level_.vents.push_back({ch, cell, -1});
            tile = Tile::Vent;
            return std::nullopt;
        }
        const auto found = declared_.find(ch);
        if (found == declared_.end())
            return Error{line, column,
                         "unknown character " + Quote(ch) +
                             " (a letter must be declared in the header)"};
        const Declared& d = found->second;
        if (d.role != Role::Teleport && labelCells_.count(ch))
            return Error{line, column,
                         std::string(RoleName(d.role)) + " " + Quote(ch) + " is on the grid twice"};
        labelCells_[ch] = cell;
        switch (d.role) {
        case Role::Gate:
            level_.gates[d.index].cell = cell;
            tile = Tile::Gate;
            break;
        case Role::Button:
            level_.buttons[d.index].cell = cell;
            tile = Tile::Button;
            break;
        case Role::Enemy:
            level_.enemies[d.index].cell = cell;
            break;
        case Role::Teleport:
            (d.rowA ? level_.teleportLines[d.index].rowA : level_.teleportLines[d.index].rowB)
                .push_back(cell);
            tile = Tile::Teleport;
            break;
        case Role::Vent:
            break;
        }
        return std::nullopt;
    }

    // Checks that need both the header and the grid.
    std::optional<Error> Resolve() {
        for (const auto& [label, d] : declared_) {
            if (!labelCells_.count(label))
                return Error{d.line, d.column,
                             "link to nowhere: " + Quote(label) + " is not on the grid"};
        }
        for (const Link& link : links_) {
            if (!labelCells_.count(link.from))
                return Error{link.line, link.columnFrom,
                             "link to nowhere: vent " + Quote(link.from) + " is not on the grid"};
            if (!labelCells_.count(link.to))
                return Error{link.line, link.columnTo,
                             "link to nowhere: vent " + Quote(link.to) + " is not on the grid"};
            if (link.from == link.to)
                return Error{link.line, link.columnTo, "a vent cannot lead to itself"};
            Vent& v = level_.vents[static_cast<size_t>(ventIndex_[link.from])];
            if (v.destination >= 0)
                return Error{link.line, link.columnFrom,
                             "vent " + Quote(link.from) + " already has a destination"};
            v.destination = ventIndex_[link.to];
        }
        for (const Vent& v : level_.vents) {
            if (v.destination < 0)
                return Error{level_.gridLine + v.cell.row, v.cell.col + 1,
                             "vent " + Quote(v.label) + " leads nowhere (add a 'vent:' line)"};
        }
        if (tutorialTarget_.line > 0 &&
            level_.tutorial.target >= static_cast<int>(level_.targets.size()))
            return Error{tutorialTarget_.line, tutorialTarget_.column,
                         "link to nowhere: the level has " + std::to_string(level_.targets.size()) +
                             " targets"};
        return std::nullopt;
    }

    std::string Where(Cell c) const {
        return "line " + std::to_string(level_.gridLine + c.row) + ", column " +
               std::to_string(c.col + 1);
    }

    std::string_view text_;
    std::vector<std::string_view> lines_;
    Level level_;
    bool hasName_ = false;
    std::map<std::string, int> singleKeys_;
    std::map<char, Declared> declared_;
    std::map<char, Cell> labelCells_;
    std::map<char, int> ventIndex_;
    std::vector<Link> links_;
    std::set<char> gateLines_;
    struct {
        int line = 0;
        int column = 0;
    } tutorialTarget_;
};

} // namespace

ParseResult Parse(std::string_view text, std::string_view fileName) {
    return Parser(text, fileName).Run();
}

} // namespace drift::level
