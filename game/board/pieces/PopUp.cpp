// A pop-up gate ("Gate"): a 0.5 x 0.5 trigger with PopUpGate, a cell the character may pass and
// stop on, over no floor cell (the floor is only drawn). Child 0 "Open" (posts and a dashed
// line, while passable), child 1 "Light", child 2 "Barrier": hidden a quarter unit above the
// centre, a solid "CollisionBlock" 2 x 1.5 box that slides down into place. Raised it is flush
// with the cell's edges, so it never reaches into the next cell.
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "game/board/Blocks.h"
#include "game/board/BoardPieces.h"
#include "game/board/PieceKit.h"
#include "game/board/RoadBlocker.h"
#include "game/level/pieces/Blocker.h"

using namespace drift;

namespace board::pieces {

namespace {

constexpr float kPopUpTrigger = 0.5f;
constexpr Vec2 kBarrierSize{2.0f, 1.5f};
constexpr float kBarrierStart = 0.25f;

void BuildPopUp(BoardBuild& b, level::Cell c, const level::Square&) {
    const Vec3 at = b.At(c);
    AddFloorSprite(*Child(b.board, "PopUpFloor", at));
    GameObject* gate = Child(b.board, "PopUpGate", at);
    gate->SetTag("Gate");
    AddBox(*gate, {kPopUpTrigger, kPopUpTrigger}, true);
    AddSprite(*Child(gate, "Open"), "art/board/popgate_down", {2, 2}, kGate);
    Child(gate, "Light");
    GameObject* barrier = Child(gate, "Barrier", {0, kBarrierStart, 0});
    barrier->SetTag("CollisionBlock");
    AddBox(*barrier, kBarrierSize, false);
    barrier->AddComponent<CollisionBlock>();
    AddSprite(*barrier, "art/board/popgate_up", {2, 2}, kGate);
    barrier->SetActive(false);
    gate->AddComponent<PopUpGate>();
}

} // namespace

void RegisterPopUp(ScenePieceRegistry& registry) {
    registry.Add({.kind = level::pieces::kPopUp, .stage = Stage::Cells, .build = BuildPopUp});
}

} // namespace board::pieces
