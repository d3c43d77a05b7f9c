#pragma once
// What the scene builders of board pieces share: child objects, sprites, box colliders, the
// floor's look and the board's draw order.
#include "engine/core/Math.h"

#include <string>

namespace drift {
class BoxCollider2D;
class GameObject;
class Rigidbody2D;
class SpriteRenderer;
} // namespace drift

namespace board {

// A wall, the rim and a closed gate fill their cell.
inline constexpr float kWallSize = 2.0f;

// Draw order, back to front.
enum Order {
    kFloor = 0,
    kWall = 1,
    kTarget = 2,
    kBox = 3,
    kGate = 3,
    kPlayer = 5,
    kArrow = 6,
    kFx = 7
};

drift::SpriteRenderer* AddSprite(drift::GameObject& object, const std::string& sprite,
                                 drift::Vec2 size, int order);
drift::GameObject* Child(drift::GameObject* parent, const std::string& name,
                         drift::Vec3 localPosition = {});
drift::BoxCollider2D* AddBox(drift::GameObject& object, drift::Vec2 size, bool trigger);
// The floor tile's sprite, in its idle tint.
void AddFloorSprite(drift::GameObject& holder);
// The body of what slides over the board (the character, boxes): dynamic, mass 1, no rotation,
// continuous collision so a fast slide never passes through a wall.
drift::Rigidbody2D* AddSlidingBody(drift::GameObject& object);
// A solid cell tagged "CollisionBlock" with no look of its own (walls add theirs).
drift::GameObject* AddWall(drift::GameObject* board, drift::Vec3 at, const std::string& name);

// Pieces that belong together (two vents, two teleporter rows, a button and its gate) share a
// tint and a mark of pair + 1 pips (rows of three), so that they are told apart by shape as well
// as by colour.
drift::Color PairColour(int pair);
void AddPairMark(drift::GameObject* piece, int pair, drift::Vec3 at, int order);

} // namespace board
