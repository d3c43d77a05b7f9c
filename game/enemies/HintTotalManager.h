#pragma once
// The game's catalogue of hints: the solving moves of every level, read once per run from the
// hint table text (assets/hints/hints.txt, format in docs/levels.md).
#include "game/core/Types.h"

#include <string>
#include <vector>

// One level's hint.
class HintClass {
public:
    int levelID = 0; // the number written at the start of the line; lookup is by position
    std::vector<MovingDirection> directionList;
};

class HintTotalManager {
public:
    // The hint table as text. Set by LoadHintListFile or directly (tests).
    std::string hintListFile;
    std::vector<HintClass> totalHintList;

    // Reads the hint table resource under the asset root into hintListFile. A missing table
    // leaves it empty with a warning: the game then simply has no hints.
    bool LoadHintListFile();

    // Parses hintListFile into totalHintList: line k is level k; moves are "8" up, "2" down,
    // "4" left, "6" right, anything else skipped; the first blank line ends the table. A line
    // that does not start with a level number also ends it, with an error in the log.
    void Init();

    // The hint of a level (1-based), or null past the end of the table.
    const HintClass* ForLevel(int level) const;
};
