/*
 * Small builders that assemble board pieces from child objects, sprites, colliders and bodies.
 * Each adds its component or object, sets it up and, except for the floor sprite and the pair
 * mark, returns it so the caller can go on configuring it. AddWall and AddPairMark are composed
 * from the simpler helpers.
 */
#include "game/board/PieceKit.h"

#include "engine/core/Object.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/board/Blocks.h"

#include <algorithm>
#include <iterator>

using namespace drift;

namespace board {

namespace {
const Color kFloorIdle = Color::Hex(0xB8C4D2);
// The light tones of the palette, in the order pairs take them.
constexpr Color kPairColours[] = {Color::Hex(0xA8D4FF), Color::Hex(0xFFA3A3), Color::Hex(0x9BF2C6),
                                  Color::Hex(0xFFE58F), Color::Hex(0xD2B8FF), Color::Hex(0x9EEBE3)};
constexpr int kPairColourCount = static_cast<int>(std::size(kPairColours));
constexpr float kPipSize = 0.42f;
// Measured centre to centre, so neighbouring pips of size 0.42 are 0.06 apart.
constexpr float kPipGap = 0.48f;
constexpr int kPipsPerRow = 3;
} // namespace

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
    // PushBox compares this tag to decide where a sliding box stops; without it a box would touch
    // the wall but not snap back to its cell.
    wall->SetTag("CollisionBlock");
    AddBox(*wall, {kWallSize, kWallSize}, false);
    wall->AddComponent<CollisionBlock>();
    return wall;
}

} // namespace board

namespace board {

Color PairColour(int pair) {
    // The double modulo keeps the index in range for negative numbers too: with six colours, pair
    // 7 gives 1, and pair -1 gives -1, then 5. Pairs six apart share a colour and are told apart
    // by their pip count.
    return kPairColours[((pair % kPairColourCount) + kPairColourCount) % kPairColourCount];
}

void AddPairMark(GameObject* piece, int pair, Vec3 at, int order) {
    GameObject* mark = Child(piece, "PairMark", at);
    const int pips = pair + 1;
    for (int i = 0; i < pips; ++i) {
        const int row = i / kPipsPerRow;
        // The last row may be short, and its own count is used to centre it. Pair 4 has 5 pips:
        // row 0 holds three at x -0.48, 0 and 0.48, and row 1 holds two at -0.24 and 0.24.
        const int inRow = std::min(kPipsPerRow, pips - row * kPipsPerRow);
        const float x =
            (static_cast<float>(i % kPipsPerRow) - static_cast<float>(inRow - 1) / 2.0f) * kPipGap;
        // Rows grow downwards from the mark's position, so the first row stays at the given point
        // however many follow.
        AddSprite(*Child(mark, "Pip", {x, -static_cast<float>(row) * kPipGap, 0}), "art/board/pip",
                  {kPipSize, kPipSize}, order)
            ->color = PairColour(pair);
    }
}

} // namespace board
