// drift-levels: the level author's tool.
//   check [--assets DIR]   parse, solve and check the hint of every listed level
//   solve FILE [--trace]   print a shortest solution in the hint notation
//   hints [--assets DIR]   rewrite the hint table from the solutions
#include "game/level/Catalogue.h"
#include "game/level/HintTable.h"
#include "game/level/Rules.h"
#include "game/level/Solver.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <map>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace drift::level;

namespace {

constexpr int kMaxColumns = 10;
constexpr int kMaxRows = 16;

// Temporary file beside the target, flushed and synced, then renamed over it.
bool WriteAtomic(const fs::path& path, const std::string& bytes) {
    const fs::path tmp = path.string() + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0 || std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::string GridText(const Level& l) {
    std::string s;
    for (Tile t : l.tiles)
        s += static_cast<char>(t);
    for (const Cell& c : l.targets)
        s += "t" + std::to_string(l.Index(c));
    for (const Cell& c : l.boxes)
        s += "b" + std::to_string(l.Index(c));
    return s + "s" + std::to_string(l.Index(l.start)) + "e" + std::to_string(l.Index(l.exit));
}

struct HintFile {
    fs::path path;
    bool present = false;
    HintTable table;
    std::optional<HintTableError> error;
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
    if (hint.levelID != levelNumber)
        return "the hint line is numbered " + std::to_string(hint.levelID) + " but it is line " +
               std::to_string(levelNumber);
    const ReplayOutcome r = rules.Replay(hint.directionList);
    if (!r.won)
        return "the hint '" + KeypadMoves(hint.directionList) + "' does not solve the level";
    if (static_cast<size_t>(r.wonAfter) != hint.directionList.size())
        return "the hint goes on after the level is won (after move " + std::to_string(r.wonAfter) + ")";
    if (hint.directionList.size() != shortest)
        return "the hint has " + std::to_string(hint.directionList.size()) +
               " moves; the shortest solution has " + std::to_string(shortest);
    return {};
}

int Check(const fs::path& assets) {
    const Catalogue cat = LoadCatalogue(assets);
    if (cat.listError) {
        std::cerr << cat.listError->Message() << "\n";
        return 1;
    }
    const HintFile hints = ReadHints(assets);
    const std::string hintName = hints.path.generic_string();
    int failed = 0;
    if (!hints.present) {
        std::cerr << hintName << ":1:1: cannot read the hint table\n";
        ++failed;
    } else if (hints.error) {
        std::cerr << hints.error->Message() << "\n";
        ++failed;
    }

    std::map<std::string, int> grids;
    size_t fewest = SIZE_MAX, most = 0;
    std::printf("%-4s %-28s %-24s %6s %9s %6s\n", "lvl", "file", "name", "moves", "states", "ways");
    for (size_t i = 0; i < cat.levels.size(); ++i) {
        const CatalogueLevel& entry = cat.levels[i];
        const int number = static_cast<int>(i) + 1;
        std::vector<std::string> problems;
        if (entry.error) {
            std::printf("%-4d %-28s %s\n", number, entry.entry.file.c_str(), "does not parse");
            std::cerr << entry.error->Message() << "\n";
            ++failed;
            continue;
        }
        const Level& level = *entry.level;
        const std::string where = level.fileName + ":" + std::to_string(level.gridLine) + ":1: ";
        if (level.width > kMaxColumns)
            problems.push_back(where + "the board is " + std::to_string(level.width) +
                               " columns wide; a portrait board has at most " +
                               std::to_string(kMaxColumns));
        if (level.height > kMaxRows)
            problems.push_back(where + "the board is " + std::to_string(level.height) +
                               " rows high; a portrait board has at most " + std::to_string(kMaxRows));
        auto [same, fresh] = grids.try_emplace(GridText(level), number);
        if (!fresh)
            problems.push_back(where + "the same board as level " + std::to_string(same->second));

        const SolveResult solved = Solve(level);
        if (solved.solved()) {
            const Rules rules(level);
            const HintLine* hint = hints.error ? nullptr : hints.table.ForLevel(number);
            if (!hints.present || hints.error) {
                // reported once above
            } else if (!hint) {
                problems.push_back(hintName + ":" + std::to_string(number) +
                                   ":1: no hint line for level " + std::to_string(number) + " (" +
                                   entry.entry.file + ")");
            } else if (std::string why = CheckHint(rules, *hint, number, solved.moves.size());
                       !why.empty()) {
                problems.push_back(hintName + ":" + std::to_string(hint->line) + ":1: " + why +
                                   " (level " + std::to_string(number) + ", " + entry.entry.file +
                                   ", a shortest solution is '" + KeypadMoves(solved.moves) + "')");
            }
            fewest = std::min(fewest, solved.moves.size());
            most = std::max(most, solved.moves.size());
        } else {
            problems.push_back(where + solved.message);
        }

        std::printf("%-4d %-28s %-24s %6s %9zu %6s  %s\n", number, entry.entry.file.c_str(),
                    level.name.c_str(),
                    solved.solved() ? std::to_string(solved.moves.size()).c_str() : "-",
                    solved.states,
                    solved.solved() ? std::to_string(solved.shortestWays).c_str() : "-",
                    problems.empty() ? "ok" : "FAILED");
        for (const std::string& p : problems)
            std::cerr << p << "\n";
        if (!problems.empty())
            ++failed;
    }
    if (hints.present && !hints.error && hints.table.lines.size() > cat.levels.size())
        std::printf("note: the hint table has %zu lines for %zu levels\n", hints.table.lines.size(),
                    cat.levels.size());
    std::printf("%zu levels, %zu ok, %d failed", cat.levels.size(),
                cat.levels.size() - std::min<size_t>(cat.levels.size(), failed), failed);
    if (most > 0)
        std::printf("; shortest solutions from %zu to %zu moves", fewest, most);
    std::printf("\n");
    return failed == 0 ? 0 : 1;
}

int SolveFile(const fs::path& file, bool trace) {
    const auto text = ReadText(file);
    if (!text) {
        std::cerr << file.generic_string() << ":1:1: cannot read the level\n";
        return 1;
    }
    auto parsed = Parse(*text, file.generic_string());
    if (auto* e = std::get_if<ParseError>(&parsed)) {
        std::cerr << e->Message() << "\n";
        return 1;
    }
    const Level& level = std::get<Level>(parsed);
    const SolveResult solved = Solve(level);
    if (!solved.solved()) {
        std::cerr << level.fileName << ": " << solved.message << " (" << solved.states
                  << " positions searched)\n";
        return 1;
    }
    std::cout << KeypadMoves(solved.moves) << "\n";
    std::cerr << solved.moves.size() << " moves, " << solved.states << " positions searched, "
              << solved.shortestWays << " shortest solution(s)\n";
    if (trace) {
        const Rules rules(level);
        Position p = rules.Start();
        std::cerr << rules.Draw(p);
        for (Direction d : solved.moves) {
            p = rules.Slide(p, d).after;
            std::cerr << "\n" << KeypadDigit(d) << " (" << DirectionName(d) << ")\n" << rules.Draw(p);
        }
    }
    return 0;
}

int WriteHints(const fs::path& assets) {
    const Catalogue cat = LoadCatalogue(assets);
    if (cat.listError) {
        std::cerr << cat.listError->Message() << "\n";
        return 1;
    }
    const HintFile old = ReadHints(assets);
    HintTable table;
    bool ok = true;
    int kept = 0;
    for (size_t i = 0; i < cat.levels.size(); ++i) {
        const CatalogueLevel& entry = cat.levels[i];
        const int number = static_cast<int>(i) + 1;
        if (entry.error) {
            std::cerr << entry.error->Message() << "\n";
            ok = false;
            continue;
        }
        const SolveResult solved = Solve(*entry.level);
        if (!solved.solved()) {
            std::cerr << entry.level->fileName << ": " << solved.message << "\n";
            ok = false;
            continue;
        }
        // An existing shortest hint stays, so an author's choice among equal solutions survives.
        const HintLine* previous = old.error ? nullptr : old.table.ForLevel(number);
        const Rules rules(*entry.level);
        if (previous && CheckHint(rules, *previous, number, solved.moves.size()).empty()) {
            table.lines.push_back(*previous);
            ++kept;
        } else {
            table.lines.push_back({number, solved.moves, number});
        }
    }
    if (!ok) {
        std::cerr << "the hint table was not written\n";
        return 1;
    }
    const fs::path path = HintTablePath(assets);
    fs::create_directories(path.parent_path());
    if (!WriteAtomic(path, FormatHintTable(table))) {
        std::cerr << path.generic_string() << ": cannot write the hint table\n";
        return 1;
    }
    std::printf("%s: %zu hint lines (%d kept, %zu new)\n", path.generic_string().c_str(),
                table.lines.size(), kept, table.lines.size() - static_cast<size_t>(kept));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"drift-levels: check, solve and write the hints of Drift's levels"};
    app.require_subcommand(1);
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

    CLI11_PARSE(app, argc, argv);
    if (check->parsed())
        return Check(assets);
    if (solve->parsed())
        return SolveFile(file, trace);
    return WriteHints(assets);
}
