#pragma once
// The level list (assets/levels/levels.txt): the build order of the levels, level 1 first.
// One level file name per line, relative to the list's folder; blank lines and lines starting
// with ';' are skipped.
#include "game/level/HintTable.h"
#include "game/level/Level.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drift::level {

struct ListEntry {
    std::string file; // as written in the list
    int line = 0;
};

inline constexpr int kMaxListedLevels = 1000;
inline constexpr std::size_t kMaxListBytes = 64 * 1024;

// The first bad line is the error. With badLines, a bad line is reported there instead and kept
// as an entry, so the levels after it keep their numbers; only an empty or oversized list (more
// than kMaxListedLevels) is then an error.
std::variant<std::vector<ListEntry>, ParseError>
ParseLevelList(std::string_view text, std::string_view fileName,
               std::vector<ParseError>* badLines = nullptr);

// Whole-file read through the asset layer; empty when the file is missing, unreadable or over
// the cap.
std::optional<std::string> ReadText(const std::filesystem::path& path,
                                    std::size_t maxBytes = 1024 * 1024);

struct CatalogueLevel {
    ListEntry entry;
    std::filesystem::path path;
    std::optional<Level> level;      // parsed, when it parsed
    std::optional<ParseError> error; // otherwise why not
};

struct Catalogue {
    std::filesystem::path assets;
    std::vector<CatalogueLevel> levels; // level k is levels[k - 1]
    std::optional<ParseError> listError;
};

// Reads "levels/levels.txt" under the assets folder and every level it names. A bad line of the
// list is logged and stands as a level with that error, like a level file that does not parse.
Catalogue LoadCatalogue(const std::filesystem::path& assets);

inline std::filesystem::path LevelListPath(const std::filesystem::path& assets) {
    return assets / "levels" / "levels.txt";
}
inline std::filesystem::path HintTablePath(const std::filesystem::path& assets) {
    return assets / "hints" / "hints.txt";
}

} // namespace drift::level
