/*
 * Connects three catalogue subcommands to the command line and carries out the reordering of
 * levels. The constructor binds options to members, CLI11 fills those members while parsing, and
 * Run then starts the subcommand that was given. Ranges and sizes stay text until Run, which turns
 * them into numbers and answers a malformed one with exit code 2. OrderCommand carries hints
 * across by level file, because level numbers change with the order.
 */
#include "tools/levels/CatalogueCommands.h"

#include "engine/core/Files.h"
#include "game/level/Catalogue.h"
#include "game/level/HintTable.h"
#include "tools/levels/Curve.h"
#include "tools/levels/LevelsTool.h"

#include <fmt/format.h>

#include <map>
#include <ostream>

namespace drift::levels_tool {

namespace fs = std::filesystem;
using namespace drift::level;

namespace {

// "7x9", "4-10", "0.1-0.4": two numbers around a separator.
template <typename T> bool ReadPair(const std::string& text, char sep, T& a, T& b) {
    // Splits at the first separator, so "7x9" gives 7 and 9. A first number with a minus sign
    // fails for ranges, since "-1-5" splits into an empty text and "1-5".
    const size_t at = text.find(sep);
    if (at == std::string::npos) return false;
    try {
        // used is how many characters the conversion took. Comparing it with the length refuses
        // trailing text: std::stoi reads 7 from "7.5" but uses one character of three. Text with
        // no number, or one out of range, throws and also ends as false. The first result may be
        // set even then, so a and b count only when the return is true.
        size_t used = 0;
        const std::string first = text.substr(0, at), second = text.substr(at + 1);
        if constexpr (std::is_same_v<T, int>) {
            a = std::stoi(first, &used);
            if (used != first.size()) return false;
            b = std::stoi(second, &used);
        } else {
            a = std::stod(first, &used);
            if (used != first.size()) return false;
            b = std::stod(second, &used);
        }
        return used == second.size();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

int OrderCommand(const fs::path& assets, const fs::path& listFile, std::ostream& out,
                 std::ostream& err) {
    // The old catalogue is needed to learn which file each old level number stood for. Everything
    // is read and parsed before the first write, so bad input leaves both files as they were.
    const Catalogue old = LoadCatalogue(assets);
    if (old.listError) {
        err << old.listError->Message() << "\n";
        return 1;
    }
    const auto listText = ReadText(listFile);
    if (!listText) {
        err << listFile.generic_string() << ":1:1: cannot read the new list\n";
        return 1;
    }
    auto parsed = ParseLevelList(*listText, listFile.generic_string());
    if (auto* e = std::get_if<ParseError>(&parsed)) {
        err << e->Message() << "\n";
        return 1;
    }
    const fs::path hintPath = HintTablePath(assets);
    // The raw text is kept as well as parsed, to be written back if the list fails later. A table
    // that cannot be read is no error; the run goes on with no hints to move.
    const auto oldHints = ReadText(hintPath);
    HintTable hints;
    if (oldHints) {
        if (auto e = ParseHintTable(*oldHints, hintPath.generic_string(), hints)) {
            err << e->Message() << "\n";
            return 1;
        }
    }
    // Links the old hints to level files, the one key that holds in both orders. The pointers come
    // from hints, which is left alone until the loop below has copied from them.
    std::map<std::string, const HintLine*> byFile;
    for (size_t i = 0; i < old.levels.size(); ++i)
        if (const HintLine* line = hints.ForLevel(static_cast<int>(i) + 1))
            byFile[old.levels[i].entry.file] = line;

    HintTable moved;
    int kept = 0;
    const auto& entries = std::get<std::vector<ListEntry>>(parsed);
    // Numbers follow the position in the new list. A file that was level 5 and now stands second
    // has its directions written under level 2; a file with no old hint gets a line with an empty
    // direction list.
    for (size_t i = 0; i < entries.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        HintLine line{number, {}, number};
        if (auto it = byFile.find(entries[i].file); it != byFile.end()) {
            line.directionList = it->second->directionList;
            ++kept;
        }
        moved.lines.push_back(std::move(line));
    }
    if (!Files::WriteAtomic(hintPath, FormatHintTable(moved))) {
        err << hintPath.generic_string() << ": cannot write the hint table\n";
        return 1;
    }
    // Writes the text as it was read instead of rebuilding it from the parsed entries, so whatever
    // the parser leaves out of them is kept.
    if (!Files::WriteAtomic(LevelListPath(assets), *listText)) {
        err << LevelListPath(assets).generic_string() << ": cannot write the level list\n";
        if (oldHints) Files::WriteAtomic(hintPath, *oldHints);
        return 1;
    }
    out << fmt::format("{} levels in the new order, {} hint lines moved with their levels\n",
                       entries.size(), kept);
    return WriteHints(assets, out, err);
}

// CLI11 keeps references to the members bound here, so this object must stay at the same address
// and outlive the parsing. The defaults shown in the help are captured now, from values the member
// initialisers have already set.
CatalogueCommands::CatalogueCommands(CLI::App& app, std::string& assets) : assets_(assets) {
    curve_ = app.add_subcommand("curve", "measure every level and print the difficulty curve");
    curve_->add_option("--plot", plot_, "also draw it into this PNG file");
    curve_->add_flag("--strict", strict_, "fail when the order breaks a rule of the curve");
    curve_->add_option("--assets", assets_, "assets folder")->capture_default_str();

    GenerateOptions& g = generate_options_;
    generate_ = app.add_subcommand("generate", "search for a board that meets the ranges");
    generate_->add_option("--seed", g.seed, "seed of the search")->capture_default_str();
    generate_->add_option("--size", size_, "columns x rows, at most 10x16")->capture_default_str();
    generate_->add_option("--pieces", pieces_, "kind=count,... (target, box, vent, gate, ...)")
        ->capture_default_str();
    generate_->add_option("--moves", moves_, "range of the shortest solution's length")
        ->capture_default_str();
    generate_->add_option("--dead-ends", dead_, "range of the dead-end share, 0 to 1")
        ->capture_default_str();
    generate_->add_option("--max-ways", g.maxWays, "at most this many shortest solutions (0: any)")
        ->capture_default_str();
    generate_->add_option("--tries", g.tries, "boards solved at most")->capture_default_str();
    // The leading exclamation mark makes this a negated flag: giving --rectangle sets shaped to
    // false.
    generate_->add_flag("!--rectangle", g.shaped, "keep the board a rectangle");
    generate_->add_option("--out", out_file_, "write the level here instead of printing it");
    generate_->add_flag("--force", force_, "replace an existing --out file");

    order_ = app.add_subcommand("order", "put the levels in a new order, hints moving with them");
    order_->add_option("list", list_, "the new level list")->required();
    order_->add_option("--assets", assets_, "assets folder")->capture_default_str();
}

// An empty result means none of these subcommands was given, which leaves the caller free to try
// its own.
std::optional<int> CatalogueCommands::Run(std::ostream& out, std::ostream& err) const {
    if (curve_->parsed()) return CurveCommand(assets_, plot_, strict_, out, err);
    if (order_->parsed()) return OrderCommand(assets_, list_, out, err);
    if (!generate_->parsed()) return std::nullopt;
    // Run is const, so the parsed pairs and pieces go into a copy and the bound options keep what
    // the command line gave them.
    GenerateOptions g = generate_options_;
    if (!ReadPair(size_, 'x', g.width, g.height)) {
        err << "--size '" << size_ << "': columns x rows, such as 7x9\n";
        return 2;
    }
    if (!ReadPair(moves_, '-', g.minMoves, g.maxMoves)) {
        err << "--moves '" << moves_ << "': a range such as 6-10\n";
        return 2;
    }
    if (!ReadPair(dead_, '-', g.minDeadShare, g.maxDeadShare)) {
        err << "--dead-ends '" << dead_ << "': a range of shares such as 0.1-0.4\n";
        return 2;
    }
    auto pieces = ParsePieceList(pieces_);
    if (auto* why = std::get_if<std::string>(&pieces)) {
        err << *why << "\n";
        return 2;
    }
    // The error text was ruled out above, so the variant holds its first alternative, the piece
    // list.
    g.pieces = std::get<0>(pieces);
    return GenerateCommand(g, out_file_, force_, out, err);
}

} // namespace drift::levels_tool
