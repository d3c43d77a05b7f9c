// A target. Its root "TargetN" holds the outer zone, a 5.4 x 5.4 trigger with
// CutObjectOuterCollider: wide enough that a pushed box makes the target solid before it reaches
// it, narrow enough that the character pushing that box from two cells back is not in it.
// Child 0 "CutObject" is the figure (inner collider, Animator with "AnimIndex"; its pot hops on
// a Jumper below it), child 1 "Shadow", child 2 "SmashFX" (inactive until the smash).
#include "game/level/pieces/Target.h"
#include "engine/core/Object.h"
#include "engine/gfx/Animator.h"
#include "engine/gfx/SpriteRenderer.h"
#include "game/board/BoardPieces.h"
#include "game/board/CutObject.h"
#include "game/board/Jumper.h"
#include "game/board/PieceKit.h"

#include <algorithm>

using namespace drift;

namespace board::pieces {

namespace {

constexpr float kTargetZoneSize = 5.4f;

void BuildTarget(BoardBuild& b, level::Cell c, const level::Square&) {
    const std::vector<level::Cell> targets = b.level.CellsOf(level::pieces::kTarget);
    const auto number = std::find(targets.begin(), targets.end(), c) - targets.begin() + 1;
    GameObject* target = Child(b.board, "Target" + std::to_string(number), b.At(c));
    AddBox(*target, {kTargetZoneSize, kTargetZoneSize}, true);
    auto* outer = target->AddComponent<CutObjectOuterCollider>();

    GameObject* figure = Child(target, "CutObject");
    figure->SetTag("CutObject");
    AddBox(*figure, outer->smallbox, true);
    figure->AddComponent<CutObjectInnerCollider>();
    auto* anim = figure->AddComponent<Animator>();
    anim->AddState("Idle");
    anim->SetInteger("AnimIndex", 0);
    // The pot hops on the spot while it waits, its shadow shrinking under it; only the drawing
    // moves, the colliders stay on the cell.
    GameObject* hop = Child(Child(figure, "HopBase", {0, -Jumper::kRestHeight, 0}), "Pot",
                            {0, Jumper::kRestHeight, 0});
    AddSprite(*hop, "art/board/target", {1.6f, 1.6f}, kTarget);

    GameObject* shadow = Child(target, "Shadow", {0, -0.62f, 0});
    AddSprite(*shadow, "art/board/shadow", {0.9f, 0.16f}, kWall)->opacity = 0.18f;
    auto* jumper = hop->AddComponent<Jumper>();
    jumper->shadow = shadow;
    jumper->jumpHeight = Jumper::kRestHeight + 0.25f;
    jumper->time = 0.45f;
    jumper->shadowTopScale = {0.7f, 0.7f, 1};
    GameObject* smash = Child(target, "SmashFX");
    AddSprite(*smash, "art/board/target_broken", {1.8f, 1.8f}, kFx);
    smash->SetActive(false);
}

} // namespace

void RegisterTarget(ScenePieceRegistry& registry) {
    registry.Add({.kind = level::pieces::kTarget, .stage = Stage::Fixed, .build = BuildTarget});
}

} // namespace board::pieces
