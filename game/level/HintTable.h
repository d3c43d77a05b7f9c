#pragma once
// The hint table: one line of solving moves per level, line k for level k.
//
//   3 6 2 2 4      level 3: right, down, down, left
//
// Fields are split at single spaces. Field 1 is the level number (kept, not used for lookup);
// every further field "8", "2", "4" or "6" is a move and anything else is skipped, so a double
// space or a trailing carriage return costs nothing but that field. The first empty or
// white-space line ends the table.
#include "game/level/Level.h"
#include "game/level/ParseError.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drift::level {

struct HintLine {
    int levelID = 0;
    std::vector<Direction> directionList;
    int line = 0; // line of the table it came from
};

struct HintTable {
    std::vector<HintLine> lines;

    // The hint of a level (1-based, by position in the table), if the table reaches it.
    const HintLine* ForLevel(int level) const;
};

inline constexpr std::size_t kMaxHintTableBytes = 256 * 1024;
inline constexpr int kMaxHintLines = 1000;

// Fails on a level number field that is not a number, and on a table over the size caps (the
// lines before the failure are kept); everything else the game's own
// reading skips is skipped here too.
std::optional<ParseError> ParseHintTable(std::string_view text, std::string_view fileName,
                                         HintTable& out);

// The table as text, one line per hint, ending in a newline.
std::string FormatHintTable(const HintTable& table);

} // namespace drift::level
