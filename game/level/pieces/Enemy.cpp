#include "game/level/pieces/Enemy.h"

#include "game/level/Pieces.h"

namespace drift::level::pieces {

namespace {

std::optional<ParseError> ReadEnemy(HeaderLine& line) {
    const std::vector<Token>& t = line.tokens();
    if (t.size() != 2 || (t[1].text != "spike" && t[1].text != "gun"))
        return line.Fail(t[0].column, "expected 'enemy: s spike' or 'enemy: g gun'");
    const EnemyKind kind = t[1].text == "spike" ? EnemyKind::Spike : EnemyKind::Gun;
    return line.Declare(t[0], static_cast<int>(kind));
}

} // namespace

void RegisterEnemy(PieceRegistry& registry) {
    registry.Add({.kind = kEnemy,
                  .layer = Layer::OnFloor,
                  .proof = Proof::TimedReplay,
                  .keys = {{"enemy", ReadEnemy}}});
}

} // namespace drift::level::pieces
