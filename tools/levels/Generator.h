#pragma once
// The level generator: searches for boards whose shortest solution and dead-end share fall in
// the asked ranges, and writes them in the level format. Every board it hands out has parsed,
// passed the pieces' design checks and been solved, so it only ever makes levels that can be won;
// they are drafts, finished by hand before they ship (docs/levels.md, "Generating drafts").
#include "game/level/Difficulty.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace drift::levels_tool {

struct GenerateOptions {
    std::uint64_t seed = 1;
    int width = 7;
    int height = 9;
    // Kinds of pieces and how many ("target", 3). Pieces written by a character count one each;
    // "vent" is a pair of vents, "teleporter" a pair of teleporter rows, "gate" a gate with its
    // button. At least one target.
    std::vector<std::pair<std::string, int>> pieces{{"target", 2}};
    int minMoves = 4, maxMoves = 10;
    double minDeadShare = 0.0, maxDeadShare = 1.0;
    int maxWays = 0;    // at most this many shortest solutions; 0: any number
    bool shaped = true; // may cut corners off the rectangle
    int tries = 4000;   // boards solved at most
};

struct Generated {
    std::string text; // the level file
    drift::level::Difficulty difficulty;
    int tried = 0; // boards solved to find it
};

// "target=3,box=1,vent=1" into options.pieces; an error names the bad entry and what is allowed.
std::variant<std::vector<std::pair<std::string, int>>, std::string>
ParsePieceList(const std::string& text);

// The first board that meets the options, or why none was found (a bad option, or no board in
// `tries`, with the closest one's figures).
std::variant<Generated, std::string> Generate(const GenerateOptions& options);

// drift-levels generate: the level on out, or into `file` (an existing file is kept unless
// `force`).
int GenerateCommand(const GenerateOptions& options, const std::filesystem::path& file, bool force,
                    std::ostream& out, std::ostream& err);

} // namespace drift::levels_tool
