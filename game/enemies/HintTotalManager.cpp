/*
 * Turns the text of the hint table into a list of moves per level. LoadHintListFile fills the
 * text, Init parses it and ForLevel answers from the result, so Init must run again whenever the
 * text changes.
 */
#include "game/enemies/HintTotalManager.h"

#include "engine/core/Assets.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "game/level/Catalogue.h"
#include "game/level/HintTable.h"

namespace {

constexpr const char* kHintTableResource = "hints/hints.txt";

// Right only while both enums keep the same numbers; renumbering one alone would give wrong moves
// without an error.
MovingDirection ToMovingDirection(drift::level::Direction d) {
    // The level library numbers its directions like MovingDirection.
    return static_cast<MovingDirection>(static_cast<int>(d));
}

} // namespace

bool HintTotalManager::LoadHintListFile() {
    const auto path = drift::Assets::Path(kHintTableResource);
    auto text = drift::level::ReadText(path, drift::level::kMaxHintTableBytes);
    if (!text) {
        drift::Log::Warn("HintTotalManager: cannot read the hint table {}; no level has a hint",
                         path.generic_string());
        // Text from an earlier load goes too, so a later Init cannot bring old hints back.
        hintListFile.clear();
        return false;
    }
    hintListFile = std::move(*text);
    return true;
}

void HintTotalManager::Init() {
    totalHintList.clear();
    drift::level::HintTable table;
    // On a bad line the table keeps every line before it.
    if (auto error = drift::level::ParseHintTable(hintListFile, kHintTableResource, table))
        drift::Log::Error("HintTotalManager: {}; the hint table ends before it", error->Message());
    totalHintList.reserve(table.lines.size());
    for (const drift::level::HintLine& line : table.lines) {
        HintClass hint;
        hint.levelID = line.levelID;
        for (drift::level::Direction d : line.directionList)
            hint.directionList.push_back(ToMovingDirection(d));
        totalHintList.push_back(std::move(hint));
    }
}

const HintClass* HintTotalManager::ForLevel(int level) const {
    // Levels count from 1 and the list from 0: with 30 entries, level 30 reads index 29 and level
    // 31 gives null.
    if (level < 1 || level > static_cast<int>(totalHintList.size())) return nullptr;
    return &totalHintList[static_cast<size_t>(level - 1)];
}
