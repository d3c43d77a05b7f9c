// A line teleporter cell: a 1.2 x 1.2 trigger tagged "Vent" with VentLineTeleport, over no floor
// cell (the floor is only drawn), tinted and marked by its pair. The cells of one pair of rows
// are the children of "LineTeleporterN" (LineTeleporterScript): its child 0 holds the first row
// and child 1 the second, each in reading order, and the script pairs them cell by cell.
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "game/board/BoardPieces.h"
#include "game/board/PieceKit.h"
#include "game/board/VentScript.h"
#include "game/level/pieces/Vent.h"

using namespace drift;

namespace board::pieces {

namespace {

constexpr float kTeleporterTrigger = 1.2f; // as a vent's

GameObject* RowsOf(BoardBuild& b, int pair) {
    const std::string name = "LineTeleporter" + std::to_string(pair + 1);
    if (GameObject* rows = b.board->FindChild(name)) return rows;
    GameObject* rows = Child(b.board, name);
    Child(rows, "Row1");
    Child(rows, "Row2");
    rows->AddComponent<LineTeleporterScript>();
    return rows;
}

void BuildTeleporter(BoardBuild& b, level::Cell c, const level::Square& square) {
    const level::Label& label = b.level.labels[static_cast<size_t>(square.label)];
    const int pair = level::pieces::TeleportPairOf(label.variant);
    const Vec3 at = b.At(c);
    AddFloorSprite(*Child(b.board, "TeleporterFloor", at));

    const int row = level::pieces::IsFirstRow(label.variant) ? 0 : 1;
    GameObject* rowObject = &RowsOf(b, pair)->transform().GetChild(row).gameObject();
    GameObject* cell = Child(rowObject, std::string("Teleporter") + label.letter, at);
    cell->SetTag("Vent");
    AddBox(*cell, {kTeleporterTrigger, kTeleporterTrigger}, true);
    AddSprite(*cell, "art/board/teleporter", {1.8f, 1.8f}, kTarget);
    AddPairMark(cell, pair, {0, -0.78f, 0}, kTarget + 1);
    cell->AddComponent<VentLineTeleport>();
}

} // namespace

void RegisterTeleporter(ScenePieceRegistry& registry) {
    registry.Add(
        {.kind = level::pieces::kTeleporter, .stage = Stage::Cells, .build = BuildTeleporter});
}

} // namespace board::pieces
