/*
 * Holds a constant table of script names with the enemy kinds each one takes, and finds a name in
 * it by scanning from the top.
 */
#include "game/level/LevelScripts.h"

namespace drift::level {

const std::vector<LevelScriptSignature>& LevelScriptSignatures() {
    using pieces::EnemyKind;
    constexpr EnemyKind S = EnemyKind::Spike, G = EnemyKind::Gun;
    // The order inside an entry counts: {G, S} wants a gun as entry 0 and a spike as entry 1. The
    // table is built on the first call and kept until the program ends, so pointers into it stay
    // good.
    static const std::vector<LevelScriptSignature> scripts = {
        {"Level7AIScript", {S}},         {"Level8AIScript", {S, S}},
        {"Level12AIScript", {S}},        {"Level15AIScript", {S}},
        {"Level16AIScript", {G}},        {"Level3rd17o1AIScript", {S}},
        {"LevelDemo5AIScript", {G, S}},  {"LevelDemo6AIScript", {G, G}},
        {"LevelDemo7AIScript", {G}},     {"LevelNew1Script", {S}},
        {"LevelNew2Script", {S, S}},     {"LevelNew3Script", {S}},
        {"LevelNew4Script", {S}},        {"LevelNew5Script", {S, S}},
        {"LevelNew6Script", {G, G}},     {"LevelNew7Script", {G}},
        {"LevelNew8Script", {G, G}},     {"LevelNew9Script", {G, G}},
        {"LevelNew10Script", {G}},       {"LevelNew12Script", {G}},
        {"LevelNew27Script", {S, S}},    {"LevelNew28Script", std::vector<EnemyKind>(12, S)},
        {"LevelNew48Script", {G, G, S}},
    };
    return scripts;
}

// Compares the whole name, case included.
const LevelScriptSignature* FindLevelScript(std::string_view name) {
    for (const LevelScriptSignature& s : LevelScriptSignatures())
        if (s.name == name) return &s;
    return nullptr;
}

} // namespace drift::level
