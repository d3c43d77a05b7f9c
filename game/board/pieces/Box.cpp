// A push box ("PushBox"): a dynamic body of mass 1 with a solid 1.9 x 1.9 box, no friction,
// fixed rotation and continuous collision; narrower than its cell, so it slides along walls
// without touching them. PushBox stops it on its last floor cell.
#include "game/level/pieces/Box.h"
#include "engine/core/Object.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/physics/Collider2D.h"
#include "game/board/BoardPieces.h"
#include "game/board/PieceKit.h"
#include "game/board/PushBox.h"

using namespace drift;

namespace board::pieces {

namespace {

constexpr float kBoxSize = 1.9f;

void BuildBox(BoardBuild& b, level::Cell c, const level::Square&) {
    GameObject* box = Child(b.board, "PushBox", b.At(c));
    box->SetTag("PushBox");
    AddSlidingBody(*box);
    AddBox(*box, {kBoxSize, kBoxSize}, false)->SetFriction(0);
    box->AddComponent<PushBox>();
    AddSprite(*box, "art/board/box", {2, 2}, kBox);
}

} // namespace

void RegisterBox(ScenePieceRegistry& registry) {
    registry.Add({.kind = level::pieces::kBox, .stage = Stage::Movers, .build = BuildBox});
}

} // namespace board::pieces
