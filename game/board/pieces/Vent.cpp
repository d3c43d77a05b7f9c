// A vent ("Vent"): a 1.2 x 1.2 trigger with VentScript at the centre of its cell, over no floor
// cell (the floor is only drawn). Child 0 "Idle" (the vent, tinted by its pair), child 1 "InUse"
// (hidden until the character goes through), then the pair's mark. The entry of a one-way pair
// has arrows on its rim pointing in, its far end arrows pointing out.
#include "game/level/pieces/Vent.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "game/board/BoardPieces.h"
#include "game/board/PieceKit.h"
#include "game/board/VentScript.h"

using namespace drift;

namespace board::pieces {

namespace {

// Wide enough that the character, shrunk to fit the hole, is still seen by the exit vent after
// its first step out of it; narrow enough that nothing in the next cell touches it.
constexpr float kVentTrigger = 1.2f;

std::string VentName(char digit) {
    return std::string("Vent") + digit;
}

VentScript* VentOf(const BoardBuild& b, char digit) {
    GameObject* vent = b.board->FindChild(VentName(digit));
    return vent ? vent->GetComponent<VentScript>() : nullptr;
}

void BuildVent(BoardBuild& b, level::Cell c, const level::Square& square) {
    const std::vector<level::Label>& labels = b.level.labels;
    const level::Label& label = labels[static_cast<size_t>(square.label)];
    const Vec3 at = b.At(c);
    AddFloorSprite(*Child(b.board, "VentFloor", at));

    GameObject* vent = Child(b.board, VentName(label.letter), at);
    vent->SetTag("Vent");
    AddBox(*vent, {kVentTrigger, kVentTrigger}, true);
    const bool leads = label.link >= 0;
    const bool backAgain = leads && labels[static_cast<size_t>(label.link)].link == square.label;
    const char* look = backAgain ? "art/board/vent"
                       : leads   ? "art/board/vent_in"
                                 : "art/board/vent_out";
    AddSprite(*Child(vent, "Idle"), look, {1.8f, 1.8f}, kTarget);
    GameObject* inUse = Child(vent, "InUse");
    AddSprite(*inUse, "art/board/vent_active", {1.8f, 1.8f}, kTarget);
    inUse->SetActive(false);
    AddPairMark(vent, label.variant, {0, -0.78f, 0}, kTarget + 1);

    auto* script = vent->AddComponent<VentScript>();
    script->colorOfThis = PairColour(label.variant);
    // Vents are built in reading order: link to the partner if it exists already, and let the
    // vents built before that lead here know it.
    if (leads) script->destinationVent = VentOf(b, labels[static_cast<size_t>(label.link)].letter);
    for (const level::Label& other : labels)
        if (other.link == square.label && other.piece == label.piece)
            if (VentScript* from = VentOf(b, other.letter)) from->destinationVent = script;
}

} // namespace

void RegisterVent(ScenePieceRegistry& registry) {
    registry.Add({.kind = level::pieces::kVent, .stage = Stage::Cells, .build = BuildVent});
}

} // namespace board::pieces
