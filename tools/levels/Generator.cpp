// The generator climbs: it draws a random board, then keeps changing one or two cells (a wall
// added or taken away, a piece moved) and keeps a change when the board comes no further from
// what was asked; after a long run without progress it starts again from a new random board.
// Each board is judged by the same parser, design checks and solver as a shipped level.
#include "tools/levels/Generator.h"

#include "engine/core/Files.h"
#include "game/level/Pieces.h"
#include "game/level/Rules.h"
#include "game/level/Solver.h"
#include "game/level/pieces/Box.h"
#include "game/level/pieces/Gate.h"
#include "game/level/pieces/Key.h"
#include "game/level/pieces/Target.h"
#include "game/level/pieces/Vent.h"
#include "tools/levels/LevelsTool.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <set>

namespace drift::levels_tool {

using namespace drift::level;

namespace {

// Searches for a board that meets the asked size, pieces and difficulty. ParsePieceList turns the
// user's text into piece counts; Generate then loops over drafts that Builder draws or mutates,
// while Judge turns each into a distance that is 0 when the ranges are met. A draft at 0 gets its
// key moved onto the route and its unused edges trimmed, and is judged again after both, since
// either could change the result. One seeded Random feeds the whole search, so the order of its
// calls is part of what a seed means. GenerateCommand writes the result.
constexpr int kMinSide = 5;
constexpr int kStaleSteps = 150; // changes without progress before a fresh board
// Bounds both the solver and the measurement for a single board, so that one huge search space
// cannot hold up the run. A board not solved within it counts as unusable.
constexpr std::size_t kSolveCap = 200'000;

// Pieces the generator places for the caller; the start, the exit, walls and floor are its own.
bool Automatic(std::string_view kind) {
    return kind == "start" || kind == "exit" || kind == "floor" || kind == "wall" ||
           kind == "nothing";
}
// Kinds that need header lines and labels of their own. PlacePieces has a branch for each; a kind
// added here without one would be placed by its glyph instead.
bool HeaderPiece(std::string_view kind) {
    return kind == pieces::kVent || kind == pieces::kTeleporter || kind == pieces::kGate;
}
// A piece the generator can put down by its character alone.
bool GlyphPiece(const PieceType& p) {
    // PlacePieces picks a random character from glyphs, so an empty list has to be turned away
    // here. Proof::Grid leaves out the kinds that need a timed proof.
    return !p.glyphs.empty() && p.keys.empty() && !Automatic(p.kind) &&
           (p.layer == Layer::OnFloor || p.layer == Layer::Ground) && p.proof == Proof::Grid;
}

// Uses the same tests as ParsePieceList, so the names offered in its error message are the ones it
// accepts.
std::string Supported() {
    std::vector<std::string> names;
    for (const PieceType* p : Pieces().all())
        if (GlyphPiece(*p) || HeaderPiece(p->kind)) names.emplace_back(p->kind);
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

// mt19937_64 is the same sequence everywhere, so a seed gives the same board on every machine.
class Random {
public:
    explicit Random(std::uint64_t seed) : engine_(seed) {}
    // Gives 0 to n - 1. For n of 1 or less it returns 0 without drawing a number, so the sequence
    // does not advance. Adding, removing or reordering calls changes the boards that a given seed
    // leads to.
    int Below(int n) { return n <= 1 ? 0 : static_cast<int>(engine_() % static_cast<unsigned>(n)); }
    // Keeps the top 53 bits, as many as a double holds exactly, and scales them into the range
    // from 0 up to but not including 1.
    double Unit() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

private:
    std::mt19937_64 engine_;
};

// A board being worked on: the grid's characters and the header lines its letters need.
struct Draft {
    int w = 0, h = 0;
    // Row by row, w characters to a row; a cell's index is row * w + col. '.' is floor, '#' wall
    // and '_' no cell.
    std::string cells;
    std::vector<std::string> header;
    // Holds indices into cells, so whoever moves a piece during the search must update its entry
    // too.
    std::vector<int> movable; // cells holding a piece (the start first), moved by mutations

    char& At(int col, int row) { return cells[static_cast<size_t>(row * w + col)]; }
    char At(int col, int row) const { return cells[static_cast<size_t>(row * w + col)]; }
    // Tells walls that a mutation may remove from those that keep the board closed.
    bool IsWallInside(int i) const {
        return cells[static_cast<size_t>(i)] == '#' && !ring[static_cast<size_t>(i)];
    }
    // Same indexing as cells. Shape sets it once per board, and the exit's cell stays marked
    // although its character becomes 'E'.
    std::vector<bool> ring; // the walls that close the board

    // Writes the level format that Judge parses: name, comment lines, header lines, a blank line,
    // then the grid. Judging and the final output share it, so what is judged is laid out like
    // what is delivered.
    std::string Text(const std::string& name, const std::vector<std::string>& comments) const {
        std::string t = "name: " + name + "\n";
        for (const std::string& c : comments)
            t += "; " + c + "\n";
        for (const std::string& l : header)
            t += l + "\n";
        t += "\n";
        for (int row = 0; row < h; ++row)
            t += cells.substr(static_cast<size_t>(row * w), static_cast<size_t>(w)) + "\n";
        return t;
    }
};

class Builder {
public:
    // Keeps references to both arguments, so they must outlive the builder.
    Builder(const GenerateOptions& o, Random& rng) : o_(o), rng_(rng) {}

    Draft Fresh() {
        Draft d;
        d.w = o_.width;
        d.h = o_.height;
        d.cells.assign(static_cast<size_t>(d.w * d.h), '.');
        Shape(d);
        // Between 8% and 30% of the floor left inside the ring becomes wall, with a new density
        // for each fresh board.
        const double walls = 0.08 + 0.22 * rng_.Unit();
        for (int i = 0; i < d.w * d.h; ++i)
            if (d.cells[static_cast<size_t>(i)] == '.' && rng_.Unit() < walls)
                d.cells[static_cast<size_t>(i)] = '#';
        // Comes after the walls because it clears the cell in front of the exit, and before the
        // pieces because they must stay off that cell.
        PlaceExit(d);
        PlacePieces(d);
        return d;
    }

    // One or two small changes.
    void Mutate(Draft& d) {
        const int changes = 1 + rng_.Below(2);
        for (int c = 0; c < changes; ++c) {
            // Seven changes in ten touch a wall, the rest move a piece. The draw may hit a ring
            // wall, a piece or a hole, and then that change does nothing.
            if (rng_.Below(10) < 7) {
                // A wall in or out; never on a cell that holds a piece.
                const int i = rng_.Below(d.w * d.h);
                char& ch = d.cells[static_cast<size_t>(i)];
                if (ch == '.')
                    ch = '#';
                else if (d.IsWallInside(i))
                    ch = '.';
            } else if (!d.movable.empty()) {
                const size_t k =
                    static_cast<size_t>(rng_.Below(static_cast<int>(d.movable.size())));
                const int to = RandomFloor(d);
                if (to < 0) continue;
                // The target cell is floor, so the swap leaves floor where the piece stood and the
                // number of pieces stays the same.
                std::swap(d.cells[static_cast<size_t>(d.movable[k])],
                          d.cells[static_cast<size_t>(to)]);
                d.movable[k] = to;
            }
        }
    }

private:
    // The board's outline: a rectangle, perhaps with corners cut off, closed by a ring of walls.
    void Shape(Draft& d) {
        if (o_.shaped) {
            // None, one or two cuts. On a board 12 wide a cut takes 1 to 4 columns; two cuts may
            // fall on the same corner.
            const int cuts = rng_.Below(3);
            for (int k = 0; k < cuts; ++k) {
                const int cw = 1 + rng_.Below(std::max(1, d.w / 3));
                const int chh = 1 + rng_.Below(std::max(1, d.h / 3));
                const bool right = rng_.Below(2), bottom = rng_.Below(2);
                for (int r = 0; r < chh; ++r)
                    for (int c = 0; c < cw; ++c)
                        d.At(right ? d.w - 1 - c : c, bottom ? d.h - 1 - r : r) = '_';
            }
        }
        // Computed after the cuts, so that the ring follows the cut outline and not the full
        // rectangle.
        d.ring.assign(d.cells.size(), false);
        for (int row = 0; row < d.h; ++row)
            for (int col = 0; col < d.w; ++col) {
                if (d.At(col, row) == '_') continue;
                // Looks at all eight neighbours, so the ring also closes diagonally at the inner
                // corner of a cut. Writing '#' during the scan is harmless, as the test looks for
                // '_' and the board's limits alone.
                bool edge = false;
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc) {
                        const int c = col + dc, r = row + dr;
                        if (c < 0 || r < 0 || c >= d.w || r >= d.h || d.At(c, r) == '_')
                            edge = true;
                    }
                if (edge) {
                    d.At(col, row) = '#';
                    d.ring[static_cast<size_t>(row * d.w + col)] = true;
                }
            }
    }

    // The exit: a ring wall with exactly one way in from the inside.
    void PlaceExit(Draft& d) {
        std::vector<std::pair<int, int>> spots; // exit cell, the cell in front of it
        for (int row = 0; row < d.h; ++row)
            for (int col = 0; col < d.w; ++col) {
                if (!d.ring[static_cast<size_t>(row * d.w + col)]) continue;
                // Counts the neighbours that are neither holes nor ring. On an uncut 5x5 board the
                // four corners have none and the other twelve ring cells have one each, giving
                // twelve spots. A ring cell at the inner corner of a cut can have two and is
                // passed over.
                int ways = 0, front = -1;
                for (Direction dir : kDirections) {
                    const Cell n = Neighbour({col, row}, dir);
                    if (n.col < 0 || n.row < 0 || n.col >= d.w || n.row >= d.h) continue;
                    const int ni = n.row * d.w + n.col;
                    if (d.cells[static_cast<size_t>(ni)] != '_' &&
                        !d.ring[static_cast<size_t>(ni)]) {
                        ++ways;
                        front = ni;
                    }
                }
                if (ways == 1) spots.push_back({row * d.w + col, front});
            }
        if (spots.empty()) return; // the parser refuses the board; the next one will do
        const auto [exit, front] =
            spots[static_cast<size_t>(rng_.Below(static_cast<int>(spots.size())))];
        d.cells[static_cast<size_t>(exit)] = 'E';
        // A random wall may have landed here, and it would block the one way to the exit.
        d.cells[static_cast<size_t>(front)] = '.';
        exitFront_ = front;
    }

    // Picks evenly among the floor cells, leaving out the one before the exit; -1 when there are
    // none.
    int RandomFloor(const Draft& d) {
        std::vector<int> floor;
        for (int i = 0; i < d.w * d.h; ++i)
            if (d.cells[static_cast<size_t>(i)] == '.' && i != exitFront_) floor.push_back(i);
        return floor.empty()
                   ? -1
                   : floor[static_cast<size_t>(rng_.Below(static_cast<int>(floor.size())))];
    }

    void Put(Draft& d, char glyph) {
        const int at = RandomFloor(d);
        // With no floor left the piece is not placed, and movable gets no entry for it.
        if (at < 0) return;
        d.cells[static_cast<size_t>(at)] = glyph;
        d.movable.push_back(at);
    }

    // Letters for labels: digits for vents, the rest free letters of the registry.
    char NextLetter(bool upper) {
        for (char c = upper ? 'A' : 'a'; c <= (upper ? 'Z' : 'z'); ++c)
            if (Pieces().IsLabelLetter(c) && !used_.contains(c)) {
                used_.insert(c);
                return c;
            }
        return 0;
    }

    void PlacePieces(Draft& d) {
        // The builder serves many boards. Without this reset, letters taken by an earlier board
        // would stay blocked.
        used_.clear();
        d.movable.clear();
        d.header.clear();
        // Placed before the others, which makes the start entry 0 of movable.
        Put(d, '@');
        char vent = '1';
        for (const auto& [kind, count] : o_.pieces) {
            for (int k = 0; k < count; ++k) {
                if (kind == pieces::kVent) {
                    // Each vent takes two digits in turn: the first pair is 1 and 2, the second 3
                    // and 4.
                    const char a = vent++, b = vent++;
                    d.header.push_back(fmt::format("vent: {} <-> {}", a, b));
                    Put(d, a);
                    Put(d, b);
                } else if (kind == pieces::kTeleporter) {
                    const char a = NextLetter(false), b = NextLetter(false);
                    d.header.push_back(fmt::format("teleport: {} <-> {}", a, b));
                    // Either one or two cells for each of the two letters, under a single header
                    // line.
                    const int cells = 1 + rng_.Below(2);
                    for (int c = 0; c < cells; ++c) {
                        Put(d, a);
                        Put(d, b);
                    }
                } else if (kind == pieces::kGate) {
                    // A gate brings its own button, so one counted gate adds two header lines and
                    // two pieces.
                    const char gate = NextLetter(true), button = NextLetter(false);
                    d.header.push_back(fmt::format("gate: {}", gate));
                    d.header.push_back(fmt::format("button: {} -> {}", button, gate));
                    Put(d, gate);
                    Put(d, button);
                } else {
                    // The lookup is not checked, so the kind must be a registered one with at
                    // least one glyph. ParsePieceList guarantees that for its results; options
                    // filled in another way must keep to it.
                    const std::string_view glyphs = Pieces().ByKind(kind)->glyphs;
                    Put(d,
                        glyphs[static_cast<size_t>(rng_.Below(static_cast<int>(glyphs.size())))]);
                }
            }
        }
    }

    const GenerateOptions& o_;
    Random& rng_;
    // Set by PlaceExit and read by RandomFloor; -1 matches no cell.
    int exitFront_ = -1;
    std::set<char> used_;
};

struct Judged {
    // Infinity marks a board that could not be judged: it did not parse, failed a check, was not
    // solved or has a doubtful move in its replay.
    double distance = std::numeric_limits<double>::infinity(); // 0: meets every range
    Difficulty difficulty;
    // Set exactly when the distance is finite, so a distance of 0 is enough to dereference it.
    std::optional<Level> level;
};

// Every cell the character or a pushed box enters along the moves, in order.
std::vector<int> RouteCells(const Level& level, const std::vector<Direction>& moves) {
    const Rules rules(level);
    Position p = rules.Start();
    std::vector<int> route;
    for (Direction dir : moves) {
        // Each slide starts from the position the previous one left. Cells are appended as they
        // come, so one crossed twice appears twice.
        SlideOutcome s = rules.Slide(p, dir);
        route.insert(route.end(), s.crossed.begin(), s.crossed.end());
        p = std::move(s.after);
    }
    return route;
}

// The asked pieces the route never enters. A gate the solution never goes through, or a vent it
// never takes, is decoration that makes the level look like what it is not. Targets are always
// entered, the key is moved onto the route afterwards, and a box may serve by standing still.
int PiecesOffTheRoute(const Level& level, const std::vector<Direction>& moves,
                      const GenerateOptions& o) {
    const std::vector<int> route = RouteCells(level, moves);
    const std::set<int> entered(route.begin(), route.end());
    int off = 0;
    for (const auto& [kind, count] : o.pieces) {
        // A kind listed with a count of 0 has to be skipped, or its absence from the board would
        // be counted as a piece off the route.
        if (count == 0 || kind == pieces::kTarget || kind == pieces::kKey || kind == pieces::kBox)
            continue;
        const std::vector<Cell> cells = level.CellsOf(kind);
        // Adds 1 per listed kind, not per piece: with two vents, entering one of their cells is
        // enough. A kind with no cell on the board counts as off the route as well.
        off += std::none_of(cells.begin(), cells.end(),
                            [&](Cell c) { return entered.contains(level.Index(c)); });
    }
    return off;
}

// How far v lies outside the range. For 6 to 8, a value of 4 gives 2, a value of 9 gives 1 and a
// value of 7 gives 0. This gives the search a slope to follow instead of a plain yes or no.
double Outside(double v, double lo, double hi) {
    return v < lo ? lo - v : v > hi ? v - hi : 0.0;
}

Judged Judge(const Draft& d, const GenerateOptions& o) {
    // The returns below hand this back with its infinite distance, so a board failing at one step
    // skips the steps after it, the measurement among them.
    Judged j;
    auto parsed = Parse(d.Text("draft", {}), "draft.lvl");
    if (!std::holds_alternative<Level>(parsed)) return j;
    Level level = std::move(std::get<Level>(parsed));
    for (const PieceType* piece : level.Kinds())
        if (piece->check && !piece->check(level).empty()) return j;
    const SolveResult solved = Solve(level, {.maxStates = kSolveCap});
    if (!solved.solved()) return j;
    // The hint must be one the physical game repeats.
    if (Rules(level).Replay(solved.moves).doubtful > 0) return j;
    j.difficulty = Measure(level, {.maxPositions = kSolveCap});
    const Difficulty& m = j.difficulty;
    // The weight of 10 brings shares, which run from 0 to 1, nearer to the scale of moves. With 8
    // to 12 moves and a share of at least 0.2 asked, a board with 6 moves and 0.05 scores 2 + 1.5
    // = 3.5 when its pieces are on the route. A maxWays of 0 or less switches the last term off.
    j.distance = PiecesOffTheRoute(level, solved.moves, o) +
                 Outside(static_cast<double>(m.moves), o.minMoves, o.maxMoves) +
                 10.0 * Outside(m.deadShare(), o.minDeadShare, o.maxDeadShare) +
                 (o.maxWays > 0 ? Outside(static_cast<double>(m.ways), 1, o.maxWays) : 0.0);
    // Moved last, because the route check above still reads the level.
    j.level = std::move(level);
    return j;
}

// Floor no slide ever reaches becomes wall (it changes no slide), walls that close nothing off
// become no cell at all, and rows and columns of nothing are cut away: the board's own shape.
void Tidy(Draft& d, const Level& level) {
    // The level's cell indices are used on the draft directly, so it must be the level parsed from
    // this same grid. This step goes first: once unreachable floor is wall, the walls around it
    // may have nothing left to close.
    const std::vector<bool> reached = ReachableCells(level);
    for (int i = 0; i < d.w * d.h; ++i)
        if (d.cells[static_cast<size_t>(i)] == '.' && !reached[static_cast<size_t>(i)])
            d.cells[static_cast<size_t>(i)] = '#';
    // A position off the board counts as not open, so the loops below need no bounds check.
    auto open = [&](int c, int r) {
        return c >= 0 && r >= 0 && c < d.w && r < d.h && d.At(c, r) != '#' && d.At(c, r) != '_';
    };
    std::string shaped = d.cells;
    for (int row = 0; row < d.h; ++row)
        for (int col = 0; col < d.w; ++col) {
            if (d.At(col, row) != '#') continue;
            // Diagonal neighbours count too, so the wall at the corner of a room stays.
            bool closes = false;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc)
                    closes = closes || open(col + dc, row + dr);
            if (!closes) shaped[static_cast<size_t>(row * d.w + col)] = '_';
        }
    d.cells = shaped;
    auto rowEmpty = [&](int r) {
        for (int c = 0; c < d.w; ++c)
            if (d.At(c, r) != '_') return false;
        return true;
    };
    auto colEmpty = [&](int c) {
        for (int r = 0; r < d.h; ++r)
            if (d.At(c, r) != '_') return false;
        return true;
    };
    // The limits move inwards past rows and columns of '_' and stop before they cross, so at least
    // one row and one column remain.
    int top = 0, bottom = d.h - 1, left = 0, right = d.w - 1;
    while (top < bottom && rowEmpty(top))
        ++top;
    while (bottom > top && rowEmpty(bottom))
        --bottom;
    while (left < right && colEmpty(left))
        ++left;
    while (right > left && colEmpty(right))
        --right;
    // The rows are cut out with the old width; w, h and cells change together afterwards. ring and
    // movable keep the old indexing, so a tidied draft can be judged and printed but not mutated.
    std::string cut;
    for (int r = top; r <= bottom; ++r)
        cut += d.cells.substr(static_cast<size_t>(r * d.w + left),
                              static_cast<size_t>(right - left + 1));
    d.w = right - left + 1;
    d.h = bottom - top + 1;
    d.cells = cut;
}

// The key goes on the solution's route, where a player who finds the best way picks it up: onto
// a floor cell the character crosses, the one nearest the middle of the route.
void KeyOnTheRoute(Draft& d, const Level& level) {
    // No key on the board means nothing to do.
    const size_t key = d.cells.find('K');
    if (key == std::string::npos) return;
    std::vector<int> route;
    // Keeps the route's floor cells and the key's own cell. Cells with other pieces are left out,
    // because the key would overwrite them.
    for (int cell : RouteCells(level, Solve(level, {.maxStates = kSolveCap}).moves))
        if (d.cells[static_cast<size_t>(cell)] == '.' || static_cast<size_t>(cell) == key)
            route.push_back(cell);
    if (route.empty() ||
        std::find(route.begin(), route.end(), static_cast<int>(key)) != route.end())
        return;
    d.cells[key] = '.';
    // With seven floor cells on the route the key takes index 3, the fourth. movable is not
    // updated, so this too belongs after the search.
    d.cells[static_cast<size_t>(route[route.size() / 2])] = 'K';
}

std::optional<std::string> Validate(const GenerateOptions& o) {
    if (o.width < kMinSide || o.height < kMinSide || o.width > kMaxColumns || o.height > kMaxRows)
        return fmt::format("--size {}x{}: a board is {}x{} to {}x{} cells", o.width, o.height,
                           kMinSide, kMinSide, kMaxColumns, kMaxRows);
    // Together the two tests also rule out a maximum below 1.
    if (o.minMoves < 1 || o.maxMoves < o.minMoves)
        return fmt::format("--moves {}-{}: give a range of at least one move", o.minMoves,
                           o.maxMoves);
    if (o.minDeadShare < 0 || o.maxDeadShare > 1 || o.maxDeadShare < o.minDeadShare)
        return "--dead-ends: give a range of shares from 0 to 1";
    if (o.tries < 1) return "--tries: at least 1";
    // Adds up repeated entries, so target=1,target=2 counts as three.
    int targets = 0;
    for (const auto& [kind, count] : o.pieces)
        if (kind == pieces::kTarget) targets += count;
    if (targets < 1) return "--pieces: a level needs at least one target";
    return std::nullopt;
}

} // namespace

std::variant<std::vector<std::pair<std::string, int>>, std::string>
ParsePieceList(const std::string& text) {
    std::vector<std::pair<std::string, int>> out;
    size_t at = 0;
    // Using <= lets the loop reach the end of the text, and end + 1 then stops it. For
    // "box=2,vent" the items end at 5 and 10, and at becomes 6 and then 11, past the size of 10.
    while (at <= text.size()) {
        const size_t end = std::min(text.find(',', at), text.size());
        const std::string item = text.substr(at, end - at);
        at = end + 1;
        // Stray commas are ignored. An empty text gives an empty list, which Validate later
        // refuses for want of a target.
        if (item.empty()) continue;
        const size_t eq = item.find('=');
        const std::string kind = item.substr(0, eq);
        int count = 1;
        if (eq != std::string::npos) {
            const std::string n = item.substr(eq + 1);
            // The limit of two digits is checked before the conversion, so std::stoi gets a short
            // run of digits and cannot overflow or throw.
            if (n.empty() || n.size() > 2 || !std::all_of(n.begin(), n.end(), ::isdigit))
                return fmt::format("--pieces '{}': the count is a number from 0 to 99", item);
            count = std::stoi(n);
        }
        const PieceType* piece = Pieces().ByKind(kind);
        // Tested ahead of the general refusal, so a known kind gets its real reason and not "no
        // such piece".
        if (piece && piece->proof == Proof::TimedReplay)
            return fmt::format("--pieces '{}': {} acts on its own timing and needs a timed proof; "
                               "the generator makes only boards the solver proves",
                               item, kind);
        if (!piece || !(GlyphPiece(*piece) || HeaderPiece(kind)))
            return fmt::format("--pieces '{}': no such piece to place; the pieces are {}", item,
                               Supported());
        if (kind == pieces::kKey && count > 1)
            return fmt::format("--pieces '{}': a level has one key at most", item);
        // Order and repeats are kept, and so are counts of 0. The order matters because
        // PlacePieces draws random numbers along it.
        out.emplace_back(kind, count);
    }
    return out;
}

std::variant<Generated, std::string> Generate(const GenerateOptions& o) {
    if (auto bad = Validate(o)) return *bad;
    Random rng(o.seed);
    Builder builder(o, rng);
    Draft current = builder.Fresh();
    Judged judged = Judge(current, o);
    Judged best = judged;
    int stale = 0;
    for (int tried = 1; tried <= o.tries; ++tried) {
        if (judged.distance == 0) {
            // Works on a copy, so that a finishing step that spoils the board can be dropped
            // without losing the one that met the ranges.
            Draft tidy = current;
            KeyOnTheRoute(tidy, *judged.level);
            if (Judged keyed = Judge(tidy, o); keyed.distance == 0) {
                current = tidy;
                // judged has to follow the moved key, because Tidy below reads its level. The key
                // moves before Tidy since the route's indices fit the grid as it was before
                // cutting.
                judged = std::move(keyed);
            } else {
                tidy = current;
            }
            Tidy(tidy, *judged.level);
            // If the trimmed board no longer meets the ranges, the untrimmed one is delivered.
            if (Judged final = Judge(tidy, o); final.distance == 0) {
                current = std::move(tidy);
                judged = std::move(final);
            }
            const Difficulty& m = judged.difficulty;
            Generated g;
            g.difficulty = m;
            g.tried = tried;
            // Puts the list back into the form that ParsePieceList reads, for the command line
            // kept in the level's comments.
            std::string pieces;
            for (const auto& [kind, count] : o.pieces)
                pieces += fmt::format("{}{}={}", pieces.empty() ? "" : ",", kind, count);
            g.text = current.Text(
                fmt::format("Draft {}x{} seed {}", o.width, o.height, o.seed),
                {fmt::format("drift-levels generate --seed {} --size {}x{} --pieces {}", o.seed,
                             o.width, o.height, pieces),
                 fmt::format("{} moves, {} shortest solution(s), {} positions searched, dead ends "
                             "{:.1f}%, branching {:.2f}",
                             m.moves, m.ways, m.searched, 100 * m.deadShare(), m.branching())});
            return g;
        }
        // A copy, so a rejected change leaves the current board as it was.
        Draft next = current;
        // A fresh board goes through the same comparison below as a mutated one.
        if (stale >= kStaleSteps) {
            next = builder.Fresh();
            stale = 0;
        } else {
            builder.Mutate(next);
        }
        Judged nj = Judge(next, o);
        // Copied rather than moved, because nj is still needed for the comparison below.
        if (nj.distance < best.distance) best = nj;
        // Equal boards are accepted so that the search can wander across a plateau. Two unusable
        // boards are equal too, both being infinite, so it drifts freely until it meets one that
        // can be won.
        if (nj.distance <= judged.distance) {
            // Only a real gain resets the count: going from 3.5 to 3.5 is accepted but adds one,
            // while going to 2 sets it back to 0.
            stale = nj.distance < judged.distance ? 0 : stale + 1;
            current = std::move(next);
            judged = std::move(nj);
        } else {
            ++stale;
        }
    }
    // No level here means that no judged board had a finite distance, so there are no figures to
    // report.
    if (!best.level)
        return fmt::format("no board in {} tries could be won; try fewer pieces or a larger board",
                           o.tries);
    return fmt::format("no board in {} tries met the ranges; the closest had {} moves and {:.1f}% "
                       "dead ends",
                       o.tries, best.difficulty.moves, 100 * best.difficulty.deadShare());
}

int GenerateCommand(const GenerateOptions& options, const std::filesystem::path& file, bool force,
                    std::ostream& out, std::ostream& err) {
    std::error_code ec;
    // Checked before the search, so a run is not spent on a file that may not be replaced. The
    // error_code overload keeps a failed lookup from throwing.
    if (!file.empty() && !force && std::filesystem::exists(file, ec)) {
        err << file.generic_string() << ": the file exists; --force replaces it\n";
        return 1;
    }
    auto result = Generate(options);
    if (auto* why = std::get_if<std::string>(&result)) {
        err << *why << "\n";
        return 1;
    }
    const Generated& g = std::get<Generated>(result);
    // Without a file the level itself goes to out; otherwise out gets the path. The summary goes
    // to err in both cases, so out can be redirected into a level file.
    if (file.empty()) {
        out << g.text;
    } else if (!Files::WriteAtomic(file, g.text)) {
        err << file.generic_string() << ": cannot write the level\n";
        return 1;
    } else {
        out << file.generic_string() << "\n";
    }
    err << fmt::format("{} moves, {:.1f}% dead ends, branching {:.2f} ({} boards tried)\n",
                       g.difficulty.moves, 100 * g.difficulty.deadShare(), g.difficulty.branching(),
                       g.tried);
    return 0;
}

} // namespace drift::levels_tool
