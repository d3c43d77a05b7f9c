// An escalator ("EscalatorBlock", EscalatorScript) on its floor cell, turned so that its up
// direction is the way it sends things. Its trigger is a circle of radius 0.01 at the centre:
// the character is grabbed only once its centre is within a unit of the belt's, so it never
// catches one it slides past in the next row, and one physics step of a swipe (a unit at 50
// units per second) takes a character resting on it clear again. Child "Frame" carries the
// escalator's art (drawn pointing right, so turned a quarter back), and its child "Belt" the
// chevrons, scrolled along the belt by AutoScrollUV on the belt's own material.
#include "game/level/pieces/Escalator.h"
#include "engine/core/Object.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/physics/Collider2D.h"
#include "game/board/AutoScrollUV.h"
#include "game/board/BoardPieces.h"
#include "game/board/EscalatorScript.h"
#include "game/board/PieceKit.h"

#include <memory>

using namespace drift;

namespace board::pieces {

namespace {

constexpr float kGrabRadius = 0.01f;
// The belt's chevrons pass by at one picture a second, along the way the escalator sends.
constexpr float kBeltPicturesPerSecond = 1.0f;

float UpAngle(level::Direction d) {
    switch (d) {
    case level::Direction::Right:
        return -90;
    case level::Direction::Left:
        return 90;
    case level::Direction::Down:
        return 180;
    case level::Direction::Up:
        break;
    }
    return 0;
}

void BuildEscalator(BoardBuild& b, level::Cell c, const level::Square& square) {
    const auto way = level::pieces::EscalatorDirection(square.glyph);
    GameObject* escalator = Child(b.board, "Escalator", b.At(c));
    escalator->SetTag("EscalatorBlock");
    escalator->transform().SetLocalEulerAngles({0, 0, UpAngle(way.value_or(level::Direction::Up))});
    auto* grab = escalator->AddComponent<CircleCollider2D>();
    grab->SetRadius(kGrabRadius);
    grab->SetIsTrigger(true);
    escalator->AddComponent<EscalatorScript>();

    GameObject* frame = Child(escalator, "Frame");
    frame->transform().SetLocalEulerAngles({0, 0, 90});
    AddSprite(*frame, "art/board/escalator", {2, 2}, kWall);
    GameObject* beltObject = Child(frame, "Belt");
    auto* belt = AddSprite(*beltObject, "art/board/belt", {1.56f, 1.19f}, kWall);
    belt->sharedMaterials = {std::make_shared<Material>("belt")};
    // The picture moves opposite to its offset.
    beltObject->AddComponent<AutoScrollUV>()->scrollSpeed = {-kBeltPicturesPerSecond, 0};
}

} // namespace

void RegisterEscalator(ScenePieceRegistry& registry) {
    registry.Add(
        {.kind = level::pieces::kEscalator, .stage = Stage::Fixed, .build = BuildEscalator});
}

} // namespace board::pieces
