// A road blocker: a 0.2 x 0.2 trigger tagged "PlayBlock" with RoadBlocker, a floor cell to the
// character and boxes until the character leaves it; then a solid 2 x 2 "CollisionBlock" that
// grows in. Its floor is drawn on its own object, since the blocker's scale starts again from 0.
// Children: 0 "Back", 1 "Front" (lowered, then raised), 2 "Lights" (only while passable).
#include "game/level/pieces/Blocker.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "game/board/Blocks.h"
#include "game/board/BoardPieces.h"
#include "game/board/PieceKit.h"
#include "game/board/RoadBlocker.h"

using namespace drift;

namespace board::pieces {

namespace {

constexpr float kBlockerTrigger = 0.2f;
// The raised front is scaled by 1.6 to fill its cell.
constexpr float kFrontSize = 1.25f;

const RoadBlockerDataTexture kRoadBlockerLooks{"art/board/floor", "art/board/blocker_down",
                                               "art/board/blocker_up"};

void BuildBlocker(BoardBuild& b, level::Cell c, const level::Square&) {
    const Vec3 at = b.At(c);
    AddFloorSprite(*Child(b.board, "BlockerFloor", at));
    GameObject* blocker = Child(b.board, "RoadBlocker", at);
    blocker->SetTag("PlayBlock");
    AddBox(*blocker, {kBlockerTrigger, kBlockerTrigger}, true);
    AddSprite(*Child(blocker, "Back"), "", {2, 2}, kFloor);
    AddSprite(*Child(blocker, "Front"), "", {kFrontSize, kFrontSize}, kWall);
    AddSprite(*Child(blocker, "Lights"), "art/board/blocker_lights", {2, 2}, kWall + 1);
    blocker->AddComponent<CollisionBlock>();
    blocker->AddComponent<RoadBlocker>()->dataTextureOfThis = &kRoadBlockerLooks;
}

} // namespace

void RegisterBlocker(ScenePieceRegistry& registry) {
    registry.Add({.kind = level::pieces::kBlocker, .stage = Stage::Cells, .build = BuildBlocker});
}

} // namespace board::pieces
