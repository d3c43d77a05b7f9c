// A gate worked by a button ("Gate"): a solid 2 x 2 box with BDGate over a floor cell. Child 0
// and child 1 are its leaves, left and right (X) or down and up (Y), which slide apart into the
// walls beside it; child 2 "Frame" their posts; then the pair's mark, shared with its buttons.
#include "game/level/pieces/Gate.h"
#include "engine/core/Object.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/physics/Collider2D.h"
#include "game/board/BDGate.h"
#include "game/board/BoardPieces.h"
#include "game/board/PieceKit.h"

#include <algorithm>

using namespace drift;

namespace board::pieces {

namespace {

// The leaves' centres, closed and open, along the way they slide.
constexpr float kLeafClosed = 0.5f;
constexpr float kLeafOpen = 0.82f;

// Gates are numbered in reading order; their buttons share the number.
int GateNumber(const level::Level& level, level::Cell gate) {
    const std::vector<level::Cell> gates = level.CellsOf(level::pieces::kGate);
    return static_cast<int>(std::find(gates.begin(), gates.end(), gate) - gates.begin());
}

void BuildGate(BoardBuild& b, level::Cell c, const level::Square& square) {
    const level::Label& label = b.level.labels[static_cast<size_t>(square.label)];
    const bool isY = label.variant == static_cast<int>(level::pieces::GateLeaves::Y);
    GameObject* gate = Child(b.board, std::string("Gate") + label.letter, b.At(c));
    gate->SetTag("Gate");
    auto* box = AddBox(*gate, {kWallSize, kWallSize}, false);

    // Leaves are drawn standing (X); a Y gate turns them a quarter.
    const Vec3 along = isY ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    const float turn = isY ? 90.0f : 0.0f;
    for (int leaf = 0; leaf < 2; ++leaf) {
        const float side = leaf == 0 ? -1.0f : 1.0f;
        GameObject* l = Child(
            gate, leaf == 0 ? (isY ? "LeafDown" : "LeafLeft") : (isY ? "LeafUp" : "LeafRight"),
            along * (side * kLeafClosed));
        l->transform().SetLocalEulerAngles({0, 0, turn});
        AddSprite(*l, "art/board/bdgate_leaf", {2, 2}, kGate)->flipX = leaf == 1;
    }
    GameObject* frame = Child(gate, "Frame");
    frame->transform().SetLocalEulerAngles({0, 0, turn});
    AddSprite(*frame, "art/board/bdgate_frame", {2, 2}, kGate + 1);
    AddPairMark(gate, GateNumber(b.level, c), {0, 0, 0}, kGate + 2);

    auto* script = gate->AddComponent<BDGate>();
    script->thisCollider = box;
    script->isY = isY;
    script->leftBefore = script->downBefore = along * -kLeafClosed;
    script->rightBefore = script->upBefore = along * kLeafClosed;
    script->leftAfter = script->downAfter = along * -kLeafOpen;
    script->rightAfter = script->upAfter = along * kLeafOpen;
    // Buttons built before their gate (in reading order) learn of it now.
    for (const level::Label& button : b.level.labels)
        if (button.link == square.label)
            if (GameObject* built = b.board->FindChild(std::string("Button") + button.letter))
                built->GetComponent<BDButton>()->appliedGateForButton = script;
}

} // namespace

void RegisterGate(ScenePieceRegistry& registry) {
    registry.Add({.kind = level::pieces::kGate, .stage = Stage::Fixed, .build = BuildGate});
}

} // namespace board::pieces
