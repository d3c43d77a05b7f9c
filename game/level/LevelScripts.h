#pragma once
// The level scripts a level may name ('script:'), with the enemies each one drives: how many,
// of which kind, in the order of its list (entry 0 first). A level's enemies fill that list in
// the order its header declares them, so the parser can tell a level that gives a script too
// few enemies, too many, or one of the wrong kind. The scripts themselves are the game's
// (game/enemies/LevelScripts.h), registered under these names.
#include "game/level/pieces/Enemy.h"

#include <string_view>
#include <vector>

namespace drift::level {

struct LevelScriptSignature {
    std::string_view name;
    std::vector<pieces::EnemyKind> enemies;
};

// Every script of this build, in a fixed order.
const std::vector<LevelScriptSignature>& LevelScriptSignatures();
// Null for a name no script has.
const LevelScriptSignature* FindLevelScript(std::string_view name);

} // namespace drift::level
