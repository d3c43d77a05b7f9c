// A key: a small trigger at the cell's centre with KeyPickup, and the key's figure bobbing
// over its shadow. Passing a key in the next row or column (2 units away) does not pick it up.
#include "game/level/pieces/Key.h"
#include "engine/core/Object.h"
#include "game/board/BoardPieces.h"
#include "game/board/KeyPickup.h"
#include "game/board/PieceKit.h"
#include "game/ui/UiWidgets.h"

using namespace drift;

namespace board::pieces {

namespace {

constexpr float kKeyTriggerSize = 0.5f;

void BuildKey(BoardBuild& b, level::Cell c, const level::Square&) {
    GameObject* key = Child(b.board, "Key", b.At(c));
    AddBox(*key, {kKeyTriggerSize, kKeyTriggerSize}, true);
    key->AddComponent<KeyPickup>();
    GameObject* figure = Child(key, "Figure");
    AddSprite(*figure, "art/board/key", {1.5f, 1.5f}, kTarget);
    UiLoopMotion* bob = UiLoopMotion::Add(figure, UiLoopMotion::Kind::Bob, 0.2f, 1.6f, true);
    bob->realTime = false;
}

} // namespace

void RegisterKey(ScenePieceRegistry& registry) {
    registry.Add({.kind = level::pieces::kKey, .stage = Stage::Fixed, .build = BuildKey});
}

} // namespace board::pieces
