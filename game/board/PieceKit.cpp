#include "game/board/PieceKit.h"

#include "engine/core/Object.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/board/Blocks.h"

using namespace drift;

namespace board {

namespace {
const Color kFloorIdle = Color::Hex(0xB8C4D2);
}

SpriteRenderer* AddSprite(GameObject& object, const std::string& sprite, Vec2 size, int order) {
    auto* renderer = object.AddComponent<SpriteRenderer>();
    renderer->sprite = sprite;
    renderer->size = size;
    renderer->sortingOrder = order;
    return renderer;
}

GameObject* Child(GameObject* parent, const std::string& name, Vec3 localPosition) {
    GameObject* child = GameObject::Create(name, parent);
    child->transform().SetLocalPosition(localPosition);
    return child;
}

BoxCollider2D* AddBox(GameObject& object, Vec2 size, bool trigger) {
    auto* box = object.AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return box;
}

void AddFloorSprite(GameObject& holder) {
    AddSprite(holder, "art/board/floor", {2, 2}, kFloor)->color = kFloorIdle;
}

Rigidbody2D* AddSlidingBody(GameObject& object) {
    auto* body = object.AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Dynamic);
    body->SetFreezeRotation(true);
    body->SetContinuousCollision(true);
    body->SetMass(1);
    return body;
}

GameObject* AddWall(GameObject* board, Vec3 at, const std::string& name) {
    GameObject* wall = Child(board, name, at);
    wall->SetTag("CollisionBlock");
    AddBox(*wall, {kWallSize, kWallSize}, false);
    wall->AddComponent<CollisionBlock>();
    return wall;
}

} // namespace board
