// A spike block ("SpikeBlock", SpikeBlockScript), with the floor drawn under it. Child 0 "Spikes"
// is the spike cell: tagged "CollisionBlock", a 1.6 x 1.6 box that is a trigger carrying a kill
// zone, SpikeStrike and the spikes' sprite, whose brightness pulses gently. Child 1 "OuterZone",
// a 5.4 x 5.4 trigger with SpikeBlockOuterCollider, makes the cell solid while a push box is in
// it, early enough that the box stops on the cell in front; a box stopped by a solid
// "CollisionBlock" snaps back onto its last floor cell.
//
// 1.6 leaves the character sliding past in the next row or column 0.22 units clear of the
// spikes, and a box running at them meets the solid cell before it has left the cell in front.
#include "game/level/pieces/Spike.h"
#include "engine/core/Object.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/physics/Collider2D.h"
#include "game/board/BoardPieces.h"
#include "game/board/MaterialValueModifier.h"
#include "game/board/PieceKit.h"
#include "game/board/SpikeBlock.h"
#include "game/enemies/KillScript.h"

#include <memory>

using namespace drift;

namespace board::pieces {

namespace {

constexpr float kSpikeCellSize = 1.6f;
constexpr float kOuterZoneSize = 5.4f;

void BuildSpike(BoardBuild& b, level::Cell c, const level::Square&) {
    const Vec3 at = b.At(c);
    AddFloorSprite(*Child(b.board, "SpikeFloor", at));
    GameObject* block = Child(b.board, "SpikeBlock", at);
    block->AddComponent<SpikeBlockScript>();

    GameObject* spikes = Child(block, "Spikes");
    spikes->SetTag("CollisionBlock");
    AddBox(*spikes, {kSpikeCellSize, kSpikeCellSize}, true);
    spikes->AddComponent<KillScript>();
    spikes->AddComponent<SpikeStrike>();
    auto* sprite = AddSprite(*spikes, "art/board/spikes_up", {2, 2}, kTarget);
    sprite->sharedMaterials = {std::make_shared<Material>("spikes")};
    sprite->sharedMaterials[0]->SetFloat("_Brightness", 1);
    // A slow glint: down to 82 % and back, a second and a half each way.
    auto* glint = spikes->AddComponent<MaterialValueModifier>();
    glint->propertyName = "_Brightness";
    glint->valueMin = 0.82f;
    glint->valueMax = 1;
    glint->speed = -0.002f;

    GameObject* zone = Child(block, "OuterZone");
    AddBox(*zone, {kOuterZoneSize, kOuterZoneSize}, true);
    zone->AddComponent<SpikeBlockOuterCollider>();
}

} // namespace

void RegisterSpike(ScenePieceRegistry& registry) {
    registry.Add({.kind = level::pieces::kSpike, .stage = Stage::Cells, .build = BuildSpike});
}

} // namespace board::pieces
