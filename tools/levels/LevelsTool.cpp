/*
 * Runs the drift-levels commands over the level list, one level file or one play through the game.
 * Main binds the options, parses the command line and hands over to one function, which writes
 * results on out and problems on err and returns the exit code. The commands that walk the list
 * number levels by position, from 1, and split on NeedsTimedProof: such levels are judged by plays
 * through the game, the others by the solver. Check and WriteHints share CheckHint and
 * CheckTimedHint, so a hint line the one keeps is judged by the same rules in the other.
 */
#include "tools/levels/LevelsTool.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "game/level/Catalogue.h"
#include "game/level/HintTable.h"
#include "game/level/Pieces.h"
#include "game/level/Rules.h"
#include "game/level/Solver.h"
#include "game/level/TimedMoves.h"
#include "tools/levels/CatalogueCommands.h"
#include "tools/levels/TimedProof.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>
#include <ostream>

namespace drift::levels_tool {

namespace fs = std::filesystem;
using namespace drift::level;

namespace {

// Two levels are alike when their boards match, also when one is the other's mirror image.
std::string BoardKey(const Level& l, bool mirrored) {
    // The size in front keeps boards with the same glyphs but another shape apart, such as 2x3 and
    // 3x2. Mirroring swaps columns only: in a board 7 wide, column 0 reads square 6 and column 3
    // reads itself.
    std::string s = std::to_string(l.width) + "x" + std::to_string(l.height) + ":";
    for (int row = 0; row < l.height; ++row)
        for (int col = 0; col < l.width; ++col)
            s += l.squares[static_cast<size_t>(l.Index({mirrored ? l.width - 1 - col : col, row}))]
                     .glyph;
    return s;
}

// The hint table as found on disk. It can be used when present is true and error is empty; a
// missing file leaves error empty too, so callers that care must test both.
struct HintFile {
    fs::path path;
    bool present = false;
    HintTable table;
    std::optional<ParseError> error;
};

HintFile ReadHints(const fs::path& assets) {
    HintFile h;
    h.path = HintTablePath(assets);
    if (auto text = ReadText(h.path)) {
        h.present = true;
        h.error = ParseHintTable(*text, h.path.generic_string(), h.table);
    }
    return h;
}

// Empty when the hint line is a shortest solution of the level; otherwise what is wrong.
std::string CheckHint(const Rules& rules, const HintLine& hint, int levelNumber, size_t shortest) {
    // The number is compared first, because a line for another level would otherwise be reported
    // as a wrong solution.
    if (hint.levelID != levelNumber)
        return fmt::format("the hint line is numbered {} but it is line {}", hint.levelID,
                           levelNumber);
    const ReplayOutcome r = rules.Replay(hint.directionList);
    if (!r.won)
        return fmt::format("the hint '{}' does not solve the level",
                           KeypadMoves(hint.directionList));
    if (r.doubtful > 0) return "the hint " + r.doubt;
    // A replay can win before its moves run out. A hint of 6 moves that wins after move 5 is
    // refused here, before its length is compared.
    if (static_cast<size_t>(r.wonAfter) != hint.directionList.size())
        return fmt::format("the hint goes on after the level is won (after move {})", r.wonAfter);
    // Winning on the last move with as many moves as the solver's answer makes the hint a shortest
    // solution, even when it takes a different route from the solver's.
    if (hint.directionList.size() != shortest)
        return fmt::format("the hint has {} moves; the shortest solution has {}",
                           hint.directionList.size(), shortest);
    return {};
}

// A level with pieces that act on their own timing is proven by replaying its timed solution
// through the game, never by the solver.
std::optional<ParseError> ProveByReplay(const Level& level, int number, const TimedPiece& timed,
                                        const ReplayProver* replay) {
    // Without a prover the level fails instead of being skipped, so a caller that passes none
    // cannot get a pass for a level nobody played.
    if (!replay)
        return level.ErrorAt(timed.cell, timed.What() +
                                             ": the level needs a timed proof by replaying its "
                                             "solution through the game");
    return replay->Prove(level, number);
}

// Empty when the hint line is the timed solution's moves and they win the level's static board
// (its enemies removed); otherwise what is wrong.
std::string CheckTimedHint(const Level& level, const HintLine& hint, int levelNumber) {
    if (hint.levelID != levelNumber)
        return fmt::format("the hint line is numbered {} but it is line {}", hint.levelID,
                           levelNumber);
    // A level without a stored solution has nothing to compare with; the hint must still win the
    // static board, and the lack of a solution is reported by the proof itself.
    if (!level.timed.empty() && hint.directionList != DirectionsOf(level.timed))
        return fmt::format("the hint '{}' is not the timed solution's moves '{}'",
                           KeypadMoves(hint.directionList), KeypadMoves(DirectionsOf(level.timed)));
    const Level board = WithoutTimedPieces(level);
    const ReplayOutcome r = Rules(board).Replay(hint.directionList);
    // The win must come exactly on the last move. Length is not compared with the shortest
    // solution, since avoiding enemies may need a longer route.
    if (!r.won || r.wonAfter != static_cast<int>(hint.directionList.size()))
        return fmt::format("the hint '{}' does not win the board without its enemies",
                           KeypadMoves(hint.directionList));
    if (r.doubtful > 0) return "the hint " + r.doubt;
    return {};
}

// A list that cannot be read ends the command, as there would be no levels to number. An error in
// a single level is kept in its entry instead, and the loops deal with it there.
bool ListReadable(const Catalogue& cat, std::ostream& err) {
    if (!cat.listError) return true;
    err << cat.listError->Message() << "\n";
    return false;
}

} // namespace

int Check(const fs::path& assets, std::ostream& out, std::ostream& err,
          const ReplayProver* replay) {
    const Catalogue cat = LoadCatalogue(assets);
    if (!ListReadable(cat, err)) return 1;
    const HintFile hints = ReadHints(assets);
    const std::string hintName = hints.path.generic_string();
    int failed = 0;
    // An unusable hint table does not stop the run. The levels are still parsed and solved, so
    // their own problems show up in the same pass.
    bool hintsUsable = true;
    if (!hints.present) {
        err << hintName << ":1:1: cannot read the hint table\n";
        hintsUsable = false;
    } else if (hints.error) {
        err << hints.error->Message() << "\n";
        hintsUsable = false;
    }

    std::map<std::string, int> boards;
    // These two cover only levels the solver solved. A most of 0 means there were none, which
    // keeps the starting value of fewest out of the summary.
    size_t fewest = SIZE_MAX, most = 0;
    double totalMs = 0;
    out << fmt::format("{:<4} {:<28} {:<24} {:>5} {:>8} {:>5} {:>8}\n", "lvl", "file", "name",
                       "moves", "states", "ways", "ms");
    for (size_t i = 0; i < cat.levels.size(); ++i) {
        const CatalogueLevel& entry = cat.levels[i];
        // The position in the list, from 1, is the level's number: the hint table and the game are
        // both asked by it. A level that fails to parse still uses up its number, so those after
        // it keep theirs.
        const int number = static_cast<int>(i) + 1;
        if (entry.error) {
            out << fmt::format("{:<4} {:<28} does not parse  FAILED\n", number, entry.entry.file);
            err << entry.error->Message() << "\n";
            ++failed;
            continue;
        }
        const Level& level = *entry.level;
        // Problems are collected and not returned at the first one, so a board that is too wide is
        // still checked, solved and replayed, and one run tells all that is wrong with it.
        std::vector<std::string> problems;
        const std::string where = fmt::format("{}:{}:1: ", level.fileName, level.gridLine);
        if (level.width > kMaxColumns)
            problems.push_back(
                fmt::format("{}the board is {} columns wide; a portrait board has at most {}",
                            where, level.width, kMaxColumns));
        if (level.height > kMaxRows)
            problems.push_back(
                fmt::format("{}the board is {} rows high; a portrait board has at most {}", where,
                            level.height, kMaxRows));
        // The pieces' own design checks.
        for (const PieceType* piece : level.Kinds()) {
            // A kind of piece may come without a design check.
            if (!piece->check) continue;
            for (const ParseError& e : piece->check(level))
                problems.push_back(e.Message());
        }
        // The plain key is tried first, so an exact copy of a symmetric board is not called
        // mirrored, and the break keeps it to one report. The lookup must come before the
        // insertion below, or each board would match itself.
        for (bool mirrored : {false, true}) {
            auto same = boards.find(BoardKey(level, mirrored));
            if (same != boards.end()) {
                problems.push_back(fmt::format("{}the same board as level {}{}", where,
                                               same->second, mirrored ? " (mirrored)" : ""));
                break;
            }
        }
        // An existing entry is left alone, so with three equal boards both the second and the
        // third are reported against the first.
        boards.try_emplace(BoardKey(level, false), number);

        // The row's moves, positions searched, shortest solutions and time.
        std::string moves = "-", states = "replay", ways = "-", time = "-";
        // The hint is compared only if the static board can be solved, but the replay runs in
        // either case, so a level can show both kinds of problem.
        if (const auto timed = NeedsTimedProof(level)) {
            // The static board first: the route must be one the grid allows.
            const SolveResult board = Solve(WithoutTimedPieces(level));
            const HintLine* hint = hintsUsable ? hints.table.ForLevel(number) : nullptr;
            if (!board.solved()) {
                problems.push_back(where + "the board without its enemies: " + board.message);
            } else if (hintsUsable && !hint) {
                problems.push_back(fmt::format("{}:{}:1: no hint line for level {} ({})", hintName,
                                               hints.table.lines.size() + 1, number,
                                               entry.entry.file));
            } else if (hint) {
                if (std::string why = CheckTimedHint(level, *hint, number); !why.empty())
                    problems.push_back(fmt::format("{}:{}:1: {} (level {}, {})", hintName,
                                                   hint->line, why, number, entry.entry.file));
            }
            const auto t0 = std::chrono::steady_clock::now();
            if (const auto error = ProveByReplay(level, number, *timed, replay))
                problems.push_back(error->Message());
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count();
            // The replay's time appears in the row but is not added to totalMs, so the closing
            // "solved in" figure stays the solver's alone. Without a prover nothing was played and
            // the column keeps its dash.
            if (replay) time = fmt::format("{:.0f}", ms);
            if (!level.timed.empty()) moves = std::to_string(level.timed.size());
        } else {
            const auto t0 = std::chrono::steady_clock::now();
            const SolveResult solved = Solve(level);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count();
            // Measured around the solver call only; replaying the hint is left out.
            totalMs += ms;
            states = std::to_string(solved.states);
            time = fmt::format("{:.2f}", ms);
            if (solved.solved()) {
                moves = std::to_string(solved.moves.size());
                ways = std::to_string(solved.shortestWays);
                const Rules rules(level);
                const HintLine* hint = hintsUsable ? hints.table.ForLevel(number) : nullptr;
                if (!hintsUsable) {
                    // reported once above
                } else if (!hint) {
                    problems.push_back(fmt::format("{}:{}:1: no hint line for level {} ({})",
                                                   hintName, hints.table.lines.size() + 1, number,
                                                   entry.entry.file));
                } else if (std::string why = CheckHint(rules, *hint, number, solved.moves.size());
                           !why.empty()) {
                    problems.push_back(fmt::format(
                        "{}:{}:1: {} (level {}, {}; a shortest solution is '{}')", hintName,
                        hint->line, why, number, entry.entry.file, KeypadMoves(solved.moves)));
                }
                fewest = std::min(fewest, solved.moves.size());
                most = std::max(most, solved.moves.size());
            } else {
                problems.push_back(where + solved.message);
            }
            // The table's own error was printed once at the top. This line is what marks the level
            // as failed, because a solved board alone is not enough without a checked hint.
            if (!hintsUsable) problems.push_back(where + "its hint cannot be checked");
        }

        out << fmt::format("{:<4} {:<28} {:<24} {:>5} {:>8} {:>5} {:>8}  {}\n", number,
                           entry.entry.file, level.name, moves, states, ways, time,
                           problems.empty() ? "ok" : "FAILED");
        for (const std::string& p : problems)
            err << p << "\n";
        // Counts levels, not problems: a level with three problems adds one, which keeps the "ok"
        // figure below a plain subtraction.
        if (!problems.empty()) ++failed;
    }
    // Surplus hint lines are worth a note but do not change the exit code.
    if (hintsUsable && hints.table.lines.size() > cat.levels.size())
        out << fmt::format("note: the hint table has {} lines for {} levels\n",
                           hints.table.lines.size(), cat.levels.size());
    out << fmt::format("{} levels, {} ok, {} failed", cat.levels.size(),
                       cat.levels.size() - static_cast<size_t>(failed), failed);
    if (most > 0) out << fmt::format("; shortest solutions from {} to {} moves", fewest, most);
    out << fmt::format("; solved in {:.1f} ms\n", totalMs);
    return failed == 0 ? 0 : 1;
}

int Solve(const fs::path& file, bool trace, std::ostream& out, std::ostream& err) {
    const auto text = ReadText(file);
    if (!text) {
        err << file.generic_string() << ":1:1: cannot read the level\n";
        return 1;
    }
    auto parsed = Parse(*text, file.generic_string());
    if (auto* e = std::get_if<ParseError>(&parsed)) {
        err << e->Message() << "\n";
        return 1;
    }
    const Level& level = std::get<Level>(parsed);
    // This namespace's own Solve takes a file and hides outer names, so the solver's one-argument
    // Solve is found through the namespace of its Level argument.
    const SolveResult solved = Solve(level);
    if (!solved.solved()) {
        err << fmt::format("{}:{}:1: {} ({} positions searched)\n", level.fileName, level.gridLine,
                           solved.message, solved.states);
        return 1;
    }
    // Only the moves go to out; notes, counts, map and trace go to err, so the output can be piped
    // on as a bare hint.
    out << KeypadMoves(solved.moves) << "\n";
    if (const ReplayOutcome r = Rules(level).Replay(solved.moves); r.doubtful > 0)
        err << "note: this solution " << r.doubt << "\n";
    err << fmt::format("{} moves, {} positions searched, {} shortest solution(s)\n",
                       solved.moves.size(), solved.states, solved.shortestWays);
    // Builds a map of the floor while counting: '.' is floor that can be reached, '~' floor that
    // cannot, and a space is any other ground. It is printed only when at least one '~' was found.
    const std::vector<bool> reached = ReachableCells(level);
    int unreached = 0;
    std::string board;
    for (int row = 0; row < level.height; ++row) {
        for (int col = 0; col < level.width; ++col) {
            const Cell c{col, row};
            const bool floor = level.GroundAt(c).layer == Layer::Floor;
            if (floor && !reached[static_cast<size_t>(level.Index(c))]) {
                board += '~';
                ++unreached;
            } else {
                board += floor ? '.' : ' ';
            }
        }
        board += '\n';
    }
    if (unreached > 0)
        err << fmt::format("{} floor cells are never reached (~):\n{}", unreached, board);
    // Replays the solution one slide at a time, each from the position the last one left. The
    // start is drawn first, so a solution of 5 moves gives 6 drawings.
    if (trace) {
        const Rules rules(level);
        Position p = rules.Start();
        err << rules.Draw(p);
        for (Direction d : solved.moves) {
            p = rules.Slide(p, d).after;
            err << "\n" << KeypadDigit(d) << " (" << DirectionName(d) << ")\n" << rules.Draw(p);
        }
    }
    return 0;
}

int WriteHints(const fs::path& assets, std::ostream& out, std::ostream& err) {
    const Catalogue cat = LoadCatalogue(assets);
    if (!ListReadable(cat, err)) return 1;
    const HintFile old = ReadHints(assets);
    HintTable table;
    // A failing level clears this flag and the loop goes on, so one run lists each level that
    // stands in the way. The file is written only if it is still true at the end, which gives the
    // table one line per level, in list order.
    bool ok = true;
    int kept = 0, timed = 0;
    for (size_t i = 0; i < cat.levels.size(); ++i) {
        const CatalogueLevel& entry = cat.levels[i];
        const int number = static_cast<int>(i) + 1;
        if (entry.error) {
            err << entry.error->Message() << "\n";
            ok = false;
            continue;
        }
        if (NeedsTimedProof(*entry.level)) {
            // The hint of a timed level is its timed solution's moves.
            const Level& level = *entry.level;
            // The level number is given twice, as the line's level and as its place in the table,
            // since both are the same when each level has its line.
            HintLine line{number, DirectionsOf(level.timed), number};
            // The moves come straight from the timed solution, so the comparison with it cannot
            // fail here. What the check adds is that they win the static board on their last move.
            // The timing itself is not played by this command.
            std::string why = level.timed.empty()
                                  ? "the level has no timed solution ('timed:'); drift-levels "
                                    "timed finds one"
                                  : CheckTimedHint(level, line, number);
            if (!why.empty()) {
                err << fmt::format("{}:{}:1: {}\n", level.fileName,
                                   level.timed.empty() ? 1 : level.timedLine, why);
                ok = false;
                continue;
            }
            table.lines.push_back(std::move(line));
            ++timed;
            continue;
        }
        const SolveResult solved = Solve(*entry.level);
        if (!solved.solved()) {
            err << fmt::format("{}:{}:1: {}\n", entry.level->fileName, entry.level->gridLine,
                               solved.message);
            ok = false;
            continue;
        }
        // A table with a parse error is not used at all, so its levels get fresh lines. A missing
        // file gives an empty table without an error, and has the same effect.
        const HintLine* previous = old.error ? nullptr : old.table.ForLevel(number);
        const Rules rules(*entry.level);
        // An old line is kept on the same terms Check would pass it; otherwise the solver's own
        // solution replaces it.
        if (previous && CheckHint(rules, *previous, number, solved.moves.size()).empty()) {
            table.lines.push_back(*previous);
            ++kept;
        } else {
            table.lines.push_back({number, solved.moves, number});
        }
    }
    if (!ok) {
        err << "the hint table was not written\n";
        return 1;
    }
    const fs::path path = HintTablePath(assets);
    // The error code keeps create_directories from throwing. It is not looked at, because a folder
    // that could not be made shows up as a failed write just below.
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (!Files::WriteAtomic(path, FormatHintTable(table))) {
        err << path.generic_string() << ": cannot write the hint table\n";
        return 1;
    }
    // New lines are what remains: 20 lines with 15 kept and 2 from timed solutions leave 3 new.
    out << fmt::format("{}: {} hint lines ({} kept, {} new, {} from timed solutions)\n",
                       path.generic_string(), table.lines.size(), kept,
                       table.lines.size() - static_cast<size_t>(kept + timed), timed);
    return 0;
}

int FindTimed(const fs::path& assets, const std::vector<int>& numbers, bool all, std::ostream& out,
              std::ostream& err) {
    const Catalogue cat = LoadCatalogue(assets);
    if (!ListReadable(cat, err)) return 1;
    const GameReplayProver prover(assets);
    int found = 0, failed = 0, kept = 0;
    for (size_t i = 0; i < cat.levels.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const CatalogueLevel& entry = cat.levels[i];
        // With no numbers given, named is false throughout and the whole list is gone through.
        // With numbers, the rest is skipped before its parse errors are looked at, so a broken
        // level elsewhere does not fail the run.
        const bool named = std::find(numbers.begin(), numbers.end(), number) != numbers.end();
        if (!numbers.empty() && !named) continue;
        if (entry.error) {
            err << entry.error->Message() << "\n";
            ++failed;
            continue;
        }
        const Level& level = *entry.level;
        if (!NeedsTimedProof(level)) continue;
        // Prove returns nothing on a win, so the negation reads "still wins". The stored solution
        // is replayed only when neither the number nor --all asked for a new search, as the tests
        // before it short-circuit.
        if (!all && !named && !level.timed.empty() && !prover.Prove(level, number)) {
            ++kept;
            continue;
        }
        const auto t0 = std::chrono::steady_clock::now();
        const SearchResult r = SearchTimed(prover.Game(), level, number);
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!r.moves) {
            err << fmt::format("{}:{}:1: {}\n", level.fileName, level.gridLine, r.why);
            ++failed;
            continue;
        }
        if (!WriteTimedLine(entry.path, *r.moves)) {
            err << entry.path.generic_string() << ": cannot write the level\n";
            ++failed;
            continue;
        }
        ++found;
        out << fmt::format("{:<4} {:<28} timed: {}  ({} plays, {} routes, waits {:.2f} s, {:.1f} "
                           "s)\n",
                           number, entry.entry.file, FormatTimedMoves(*r.moves), r.trials, r.routes,
                           r.waited, s);
    }
    out << fmt::format("{} timed solutions written, {} kept, {} failed\n", found, kept, failed);
    // Check compares the hint line with the timed solution's moves, so a new solution may leave
    // the old hint line wrong until the table is rewritten.
    if (found > 0) out << "run drift-levels hints to bring the hint table up to date\n";
    return failed == 0 ? 0 : 1;
}

int PlayOne(const fs::path& assets, int number, const std::string& text, std::ostream& out,
            std::ostream& err) {
    std::vector<Token> tokens;
    for (size_t i = 0; i < text.size();) {
        const size_t j = std::min(text.find(' ', i), text.size());
        if (j > i)
            tokens.push_back({std::string_view(text).substr(i, j - i), static_cast<int>(i) + 1});
        i = j + 1;
    }
    auto moves = ParseTimedMoves(tokens);
    if (auto* e = std::get_if<TimedMovesError>(&moves)) {
        err << "moves:1:" << e->column << ": " << e->what << "\n";
        // Moves that cannot be read return 2, to tell them from a play that did not win, which
        // returns 1.
        return 2;
    }
    const GameReplayProver prover(assets);
    int failed = 0;
    // Goes through all phases even after a loss, so the output shows which ones fail. Prove stops
    // at the first.
    for (int phase = 0; phase < kPhases; ++phase) {
        const game::TimedPlay r =
            game::PlayTimed(prover.Game().engine(), number, std::get<std::vector<TimedMove>>(moves),
                            {.phaseFrames = phase});
        out << fmt::format("phase {}: {}\n", phase, r.Describe());
        failed += !r.won();
    }
    return failed == 0 ? 0 : 1;
}

int Main(int argc, char** argv) {
    CLI::App app{"drift-levels: check, solve and write the hints of Drift's levels"};
    // Exactly one subcommand must be given. The dispatch at the end relies on this when it falls
    // through to WriteHints.
    app.require_subcommand(1);
    // One variable serves the --assets option of all the subcommands that have it. CLI11 writes
    // into the bound variables while parsing, so they must outlive the parse, and their values
    // count only after it.
    std::string assets = DRIFT_LEVELS_ASSETS;

    CLI::App* check = app.add_subcommand("check", "parse, solve and check the hint of every level");
    check->add_option("--assets", assets, "assets folder")->capture_default_str();

    std::string file;
    bool trace = false;
    CLI::App* solve = app.add_subcommand("solve", "print a shortest solution of one level file");
    solve->add_option("file", file, "level file")->required();
    solve->add_flag("--trace", trace, "draw the board after every move (on stderr)");

    CLI::App* hints = app.add_subcommand("hints", "rewrite the hint table from the solutions");
    hints->add_option("--assets", assets, "assets folder")->capture_default_str();

    std::vector<int> numbers;
    bool all = false;
    CLI::App* timed = app.add_subcommand(
        "timed", "search timed solutions through the game for levels with enemies");
    timed->add_option("levels", numbers, "level numbers (default: those without a winning one)");
    timed->add_flag("--all", all, "search every such level again");
    timed->add_option("--assets", assets, "assets folder")->capture_default_str();

    int playNumber = 0;
    std::string playMoves;
    CLI::App* play = app.add_subcommand(
        "play", "play level N through the game with timed moves ('6@0.40 8@1.52') and tell");
    play->add_option("level", playNumber, "level number")->required();
    play->add_option("moves", playMoves, "the timed moves")->required();
    play->add_option("--assets", assets, "assets folder")->capture_default_str();

    const CatalogueCommands catalogue(app, assets);

    // Returns from Main on a bad command line and also for --help, so nothing below runs in either
    // case.
    CLI11_PARSE(app, argc, argv);
    Log::SetQuiet(true);
    // The catalogue commands registered themselves on app before the parse. They are asked first,
    // and an empty result means that the command is one of those below.
    if (auto code = catalogue.Run(std::cout, std::cerr)) return *code;
    if (play->parsed()) return PlayOne(assets, playNumber, playMoves, std::cout, std::cerr);
    if (check->parsed()) {
        const GameReplayProver prover(assets);
        return Check(assets, std::cout, std::cerr, &prover);
    }
    if (solve->parsed()) return Solve(file, trace, std::cout, std::cerr);
    if (timed->parsed()) return FindTimed(assets, numbers, all, std::cout, std::cerr);
    return WriteHints(assets, std::cout, std::cerr);
}

} // namespace drift::levels_tool
