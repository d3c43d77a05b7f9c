// The exit gate ("Gate"): solid 2 x 2 while closed, a 0.5 x 0.5 trigger once open (GateScript).
// Children "Frame", "LeafLeft" (1), "Light", "Sign", "LeafRight" (4); the two leaves shrink away
// when it opens. The floor is drawn under the arch, but the exit is no floor cell.
#include "engine/core/Object.h"
#include "engine/gfx/SpriteRenderer.h"
#include "game/board/BoardPieces.h"
#include "game/board/GateScript.h"
#include "game/board/PieceKit.h"

using namespace drift;

namespace board::pieces {

namespace {

void BuildExit(BoardBuild& b, level::Cell c, const level::Square&) {
    const Vec3 at = b.At(c);
    AddFloorSprite(*Child(b.board, "ExitFloor", at));
    GameObject* gate = Child(b.board, "Gate", at);
    gate->SetTag("Gate");
    AddBox(*gate, {kWallSize, kWallSize}, false);
    AddSprite(*Child(gate, "Frame"), "art/board/gate_open", {2, 2}, kGate);
    AddSprite(*Child(gate, "LeafLeft", {-0.5f, 0, 0}), "art/board/gate_closed", {1, 2}, kGate + 1);
    Child(gate, "Light");
    Child(gate, "Sign");
    AddSprite(*Child(gate, "LeafRight", {0.5f, 0, 0}), "art/board/gate_closed", {1, 2}, kGate + 1)
        ->flipX = true;
    b.exitGate = gate->AddComponent<GateScript>();
}

} // namespace

void RegisterExit(ScenePieceRegistry& registry) {
    registry.Add({.kind = "exit", .stage = Stage::Cells, .build = BuildExit});
}

} // namespace board::pieces
