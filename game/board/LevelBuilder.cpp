#include "game/board/LevelBuilder.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/gfx/Animator.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/SkeletonSkin.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/board/Blocks.h"
#include "game/board/CutObject.h"
#include "game/board/GateScript.h"
#include "game/board/PushBox.h"
#include "game/board/ScoreManager.h"
#include "game/core/LevelManager.h"
#include "game/player/Player.h"
#include "game/player/SwipeManager.h"

using namespace drift;
using drift::level::Cell;
using drift::level::Level;
using drift::level::Tile;

namespace LevelBuilder {
namespace {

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

const Color kFloorIdle = Color::Hex(0xB8C4D2);

SpriteRenderer* AddSprite(GameObject& object, const std::string& sprite, Vec2 size, int order) {
    auto* renderer = object.AddComponent<SpriteRenderer>();
    renderer->sprite = sprite;
    renderer->size = size;
    renderer->sortingOrder = order;
    return renderer;
}

GameObject* Child(GameObject* parent, const std::string& name, Vec3 localPosition = {}) {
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

bool Walkable(Tile t) {
    return t != Tile::Outside && t != Tile::Wall;
}

void AddFloorSprite(GameObject& holder) {
    AddSprite(holder, "art/board/floor", {2, 2}, kFloor)->color = kFloorIdle;
}

void BuildFloor(GameObject* root, Vec3 at) {
    GameObject* cell = Child(root, "PlayBlock", at);
    cell->SetTag("PlayBlock");
    AddBox(*cell, {kFloorTriggerSize, kFloorTriggerSize}, true);
    cell->AddComponent<PlayBlock>();
    AddFloorSprite(*Child(cell, "Sprite"));
}

void BuildWall(GameObject* root, Vec3 at, bool visible) {
    GameObject* wall = Child(root, visible ? "CollisionBlock" : "Rim", at);
    wall->SetTag("CollisionBlock");
    AddBox(*wall, {kWallSize, kWallSize}, false);
    wall->AddComponent<CollisionBlock>();
    if (visible) AddSprite(*wall, "art/board/wall", {2, 2}, kWall);
}

GameObject* BuildGate(GameObject* root, Vec3 at) {
    GameObject* gate = Child(root, "Gate", at);
    gate->SetTag("Gate");
    AddBox(*gate, {kWallSize, kWallSize}, false);
    // Children 1 and 4 are the door leaves that shrink away when the gate opens.
    AddSprite(*Child(gate, "Frame"), "art/board/gate_open", {2, 2}, kGate);
    AddSprite(*Child(gate, "LeafLeft", {-0.5f, 0, 0}), "art/board/gate_closed", {1, 2}, kGate + 1);
    Child(gate, "Light");
    Child(gate, "Sign");
    AddSprite(*Child(gate, "LeafRight", {0.5f, 0, 0}), "art/board/gate_closed", {1, 2}, kGate + 1)
        ->flipX = true;
    return gate;
}

void BuildTarget(GameObject* root, Vec3 at, int index) {
    GameObject* target = Child(root, "Target" + std::to_string(index + 1), at);
    AddBox(*target, {kTargetZoneSize, kTargetZoneSize}, true);
    auto* outer = target->AddComponent<CutObjectOuterCollider>();

    GameObject* figure = Child(target, "CutObject");
    figure->SetTag("CutObject");
    AddBox(*figure, outer->smallbox, true);
    figure->AddComponent<CutObjectInnerCollider>();
    auto* anim = figure->AddComponent<Animator>();
    anim->AddState("Idle", "art/board/target");
    anim->SetInteger("AnimIndex", 0);
    AddSprite(*figure, "art/board/target", {1.6f, 1.6f}, kTarget);

    Child(target, "Shadow");
    GameObject* smash = Child(target, "SmashFX");
    AddSprite(*smash, "art/board/target_broken", {1.8f, 1.8f}, kFx);
    smash->SetActive(false);
}

void BuildBox(GameObject* root, Vec3 at) {
    GameObject* box = Child(root, "PushBox", at);
    box->SetTag("PushBox");
    auto* body = box->AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Dynamic);
    body->SetFreezeRotation(true);
    body->SetContinuousCollision(true);
    body->SetMass(1);
    AddBox(*box, {kBoxSize, kBoxSize}, false)->SetFriction(0);
    box->AddComponent<PushBox>();
    AddSprite(*box, "art/board/box", {2, 2}, kBox);
}

Player* BuildPlayer(GameObject* root, Vec3 at, float thrust) {
    GameObject* object = Child(root, "Player", at);
    object->SetTag("Player");
    auto* body = object->AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Dynamic);
    body->SetFreezeRotation(true);
    body->SetContinuousCollision(true);
    body->SetMass(1);
    auto* circle = object->AddComponent<CircleCollider2D>();
    circle->SetRadius(Player::kRadius);
    circle->SetFriction(0);

    // Child 0 carries the animation state machine, child 1 the skinned figure.
    GameObject* holder = Child(object, "AnimatorHolder");
    auto* anim = holder->AddComponent<Animator>();
    anim->AddState("Idle");
    anim->AddState("Slide");
    anim->AddTransition("Idle", "Slide", {"Speed", AnimatorCondition::Greater, 0.1f});
    anim->AddTransition("Slide", "Idle", {"Speed", AnimatorCondition::Less, 0.1f});
    anim->SetInteger("MovingDirection", 0);
    anim->SetFloat("Speed", 0);

    GameObject* figure = Child(object, "Skeleton");
    AddSprite(*figure, "", {1.9f, 1.9f}, kPlayer);
    figure->AddComponent<SkeletonSkin>()->initialSkin = "hero";

    GameObject* arrows = Child(object, "HintArrows");
    struct Arrow {
        const char* name;
        Vec3 offset;
        float angle;
    };
    for (const Arrow& a : {Arrow{"Left", {-2, 0, 0}, 180}, Arrow{"Right", {2, 0, 0}, 0},
                           Arrow{"Up", {0, 2, 0}, 90}, Arrow{"Down", {0, -2, 0}, 270}}) {
        GameObject* arrow = Child(arrows, a.name, a.offset);
        arrow->transform().SetLocalEulerAngles({0, 0, a.angle});
        AddSprite(*arrow, "art/board/hint_arrow", {1.2f, 1.2f}, kArrow);
        arrow->SetActive(false);
    }
    arrows->SetActive(false);

    GameObject* vfx = Child(object, "ExplodeVFX");
    AddSprite(*vfx, "art/board/target_broken", {2.4f, 2.4f}, kFx);
    vfx->SetActive(false);

    auto* player = object->AddComponent<Player>();
    player->animatorHolder = holder;
    player->hintArrows = arrows;
    player->explodeVFX = vfx;
    player->thrust = thrust;
    return player;
}

} // namespace

Vec3 CellPosition(const Level& level, Cell cell) {
    const auto p = drift::level::CellToWorld(level, cell);
    return {p.x, p.y, 0};
}

GameObject* Build(const Level& level) {
    GameObject* root = GameObject::Create(level.name.empty() ? level.fileName : level.name);
    GameObject* board = Child(root, "Board");

    GameObject* gate = nullptr;
    for (int row = -1; row <= level.height; ++row) {
        for (int col = -1; col <= level.width; ++col) {
            const Cell c{col, row};
            const Tile t = level.TileAt(c);
            const Vec3 at = CellPosition(level, c);
            switch (t) {
            case Tile::Wall:
                BuildWall(board, at, true);
                break;
            case Tile::Exit:
                // Floor under the arch, drawn only: the exit is no paintable cell.
                AddFloorSprite(*Child(board, "ExitFloor", at));
                if (!gate) gate = BuildGate(board, at);
                break;
            case Tile::Outside: {
                // The grid's edge stops the character like a wall wherever it could reach it.
                bool besideWalkable = false;
                for (auto d : drift::level::kDirections)
                    besideWalkable =
                        besideWalkable || Walkable(level.TileAt(drift::level::Neighbour(c, d)));
                if (besideWalkable) BuildWall(board, at, false);
                break;
            }
            case Tile::Floor:
                BuildFloor(board, at);
                break;
            default:
                // Pieces the board does not build yet keep a floor under them.
                Log::Warn("{}: the piece at column {}, row {} is built as plain floor",
                          level.fileName, col + 1, row + 1);
                BuildFloor(board, at);
                break;
            }
        }
    }

    for (size_t i = 0; i < level.targets.size(); ++i)
        BuildTarget(board, CellPosition(level, level.targets[i]), static_cast<int>(i));
    for (const Cell& b : level.boxes)
        BuildBox(board, CellPosition(level, b));
    Player* player = BuildPlayer(root, CellPosition(level, level.start), level.thrust);

    auto* gateScript = gate ? gate->AddComponent<GateScript>() : nullptr;

    GameObject* swipeObject = Child(root, "SwipeManager");
    auto* swipe = swipeObject->AddComponent<SwipeManager>();

    GameObject* scoreObject = Child(root, "ScoreManager");
    auto* score = scoreObject->AddComponent<ScoreManager>();
    score->gate = gateScript;

    // Last, so that every piece of the level exists when the manager reports the level loaded.
    auto* manager = root->AddComponent<LevelManager>();
    manager->swipeManager = swipe;
    manager->player = player;
    manager->scoreManager = score;
    manager->gate = gateScript;

    if (auto* camera = Camera::main()) {
        const float w = static_cast<float>(level.width) * drift::level::kCellSize;
        const float h = static_cast<float>(level.height) * drift::level::kCellSize;
        // Below the top bar and above the banner.
        camera->FitRect({-w / 2, -h / 2, w, h}, {0.04f, 0.12f, 0.92f, 0.72f}, 0.5f);
    }
    return root;
}

} // namespace LevelBuilder
