// A button: a 0.2 x 0.2 trigger with BDButton over a floor cell, so that it is pressed by what
// rests on its cell and by nothing in the next one. Child 0 "Look" (up, or pressed), then the
// mark of its gate's pair.
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "game/board/BDGate.h"
#include "game/board/BoardPieces.h"
#include "game/board/PieceKit.h"
#include "game/level/pieces/Gate.h"

#include <algorithm>

using namespace drift;

namespace board::pieces {

namespace {

constexpr float kButtonTrigger = 0.2f;

void BuildButton(BoardBuild& b, level::Cell c, const level::Square& square) {
    const level::Label& label = b.level.labels[static_cast<size_t>(square.label)];
    const level::Label& gate = b.level.labels[static_cast<size_t>(label.link)];
    GameObject* button = Child(b.board, std::string("Button") + label.letter, b.At(c));
    AddBox(*button, {kButtonTrigger, kButtonTrigger}, true);
    AddSprite(*Child(button, "Look"), "art/board/button", {1.7f, 1.7f}, kTarget);
    const std::vector<level::Cell> gates = b.level.CellsOf(level::pieces::kGate);
    const auto number = std::find(gates.begin(), gates.end(), gate.cells.front()) - gates.begin();
    AddPairMark(button, static_cast<int>(number), {0, -0.55f, 0}, kTarget + 1);

    auto* script = button->AddComponent<BDButton>();
    if (GameObject* built = b.board->FindChild(std::string("Gate") + gate.letter))
        script->appliedGateForButton = built->GetComponent<BDGate>();
}

} // namespace

void RegisterButton(ScenePieceRegistry& registry) {
    registry.Add({.kind = level::pieces::kButton, .stage = Stage::Fixed, .build = BuildButton});
}

} // namespace board::pieces
