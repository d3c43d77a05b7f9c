/*
 * Reads the enemy lines of a level's header into labels and holds them against the level's script.
 * ReadEnemy packs kind and facing into the label's variant, EnemiesOf unpacks them, and
 * CheckScript, registered as the piece's finish step, compares that list with the script's
 * signature.
 */
#include "game/level/pieces/Enemy.h"

#include "game/level/LevelScripts.h"
#include "game/level/Pieces.h"

namespace drift::level::pieces {

namespace {

// Label::variant of an enemy: its kind, and its facing above it.
int Variant(EnemyKind kind, Direction facing) {
    // The kind has the low four bits, which EnemiesOf takes back with & 0xf and >> 4. A gun with a
    // facing of value 2 gives 1 | 2 << 4 = 33. A kind above 15 would spill into the facing.
    return static_cast<int>(kind) | static_cast<int>(facing) << 4;
}

std::optional<Direction> FacingNamed(std::string_view name) {
    for (Direction d : kDirections)
        if (name == DirectionName(d)) return d;
    return std::nullopt;
}

std::optional<ParseError> ReadEnemy(HeaderLine& line) {
    const std::vector<Token>& t = line.tokens();
    const char* usage = "expected 'enemy: s spike left' (a letter, spike or gun, and the way it "
                        "faces: up, down, left or right)";
    // The error points at the second word when there is one, otherwise at the first.
    if (t.size() != 3 || (t[1].text != "spike" && t[1].text != "gun"))
        return line.Fail(t.size() >= 2 ? t[1].column : t[0].column, usage);
    const auto facing = FacingNamed(t[2].text);
    if (!facing) return line.Fail(t[2].column, usage);
    const EnemyKind kind = t[1].text == "spike" ? EnemyKind::Spike : EnemyKind::Gun;
    return line.Declare(t[0], Variant(kind, *facing));
}

std::string KindList(const std::vector<EnemyKind>& kinds) {
    std::string out;
    for (EnemyKind k : kinds)
        out += std::string(out.empty() ? "" : ", ") + EnemyKindName(k);
    return out;
}

// The level's script must be one of this build's and be given exactly the enemies it drives,
// in its order.
std::optional<ParseError> CheckScript(Level& level) {
    // Without a script there is no list to compare with, so any enemies pass.
    if (level.script.empty()) return std::nullopt;
    auto fail = [&](int line, std::string what) {
        return ParseError{level.fileName, line, 1, std::move(what)};
    };
    const LevelScriptSignature* script = FindLevelScript(level.script);
    if (!script) return fail(level.scriptLine, "unknown level script '" + level.script + "'");
    const std::vector<EnemyEntry> enemies = EnemiesOf(level);
    const std::string takes = level.script + " takes " + std::to_string(script->enemies.size()) +
                              " enemies (" + KindList(script->enemies) + ")";
    // Compares place by place, so order matters: for a script that takes a spike and then a gun,
    // declaring the gun first fails at enemy 1 although the counts agree.
    for (size_t i = 0; i < enemies.size(); ++i) {
        const EnemyEntry& e = enemies[i];
        // Must come before the kind is compared, as that indexes the script's list with i.
        if (i >= script->enemies.size())
            return fail(e.line, takes + "; enemy '" + e.letter + "' is one too many");
        if (e.kind != script->enemies[i])
            return fail(e.line, level.script + " takes a " + EnemyKindName(script->enemies[i]) +
                                    " as enemy " + std::to_string(i + 1) + "; '" + e.letter +
                                    "' is a " + EnemyKindName(e.kind));
    }
    // The loop notices extra and mismatched enemies but not absent ones. Those have no line of
    // their own, so the error goes to the script's line.
    if (enemies.size() < script->enemies.size())
        return fail(level.scriptLine,
                    takes + "; the level declares " + std::to_string(enemies.size()));
    return std::nullopt;
}

} // namespace

const char* EnemyKindName(EnemyKind kind) {
    return kind == EnemyKind::Gun ? "gun" : "spike";
}

std::vector<EnemyEntry> EnemiesOf(const Level& level) {
    std::vector<EnemyEntry> out;
    for (const Label& l : level.labels) {
        // Labels of other pieces share the list, and a label may have no piece, so the pointer is
        // tested before its kind.
        if (!l.piece || l.piece->kind != kEnemy) continue;
        EnemyEntry e;
        e.letter = l.letter;
        e.kind = static_cast<EnemyKind>(l.variant & 0xf);
        e.facing = static_cast<Direction>(l.variant >> 4);
        // Takes the first cell that bears the letter; a letter that is not on the board leaves the
        // default cell.
        if (!l.cells.empty()) e.cell = l.cells.front();
        e.line = l.line;
        out.push_back(e);
    }
    return out;
}

void RegisterEnemy(PieceRegistry& registry) {
    // No glyphs and no slide rule are given: an enemy stands on the board as its declared letter,
    // and its proof is a timed replay.
    registry.Add({.kind = kEnemy,
                  .layer = Layer::OnFloor,
                  .proof = Proof::TimedReplay,
                  .keys = {{"enemy", ReadEnemy}},
                  .finish = CheckScript});
}

} // namespace drift::level::pieces
