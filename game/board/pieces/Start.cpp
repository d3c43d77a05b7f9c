// The character ("Player"), built at its start under the level's root: a dynamic body with a
// 0.98 circle, no friction, continuous collision. Child 0 "AnimatorHolder" (the Animator with
// "MovingDirection" and "Speed"), child 1 "Skeleton" (SkeletonSkin), child 2 "HintArrows"
// (Left, Right, Up, Down), child 3 "ExplodeVFX"; where the level says so, child 4 "Whirl", a
// ring under the figure with the Spinner that every touch winds up. The figure draws the look
// over its own child "Body"; the character wears the equipped body and pet
// (CharacterArt::DressLevelCharacter).
#include "engine/core/Object.h"
#include "engine/gfx/Animator.h"
#include "engine/gfx/SkeletonSkin.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/physics/Collider2D.h"
#include "game/board/BoardPieces.h"
#include "game/board/PieceKit.h"
#include "game/board/Spinner.h"
#include "game/player/CharacterArt.h"
#include "game/player/Player.h"

using namespace drift;

namespace board::pieces {

namespace {

void BuildPlayer(BoardBuild& b, level::Cell c, const level::Square&) {
    GameObject* object = Child(b.root, "Player", b.At(c));
    object->SetTag("Player");
    AddSlidingBody(*object);
    auto* circle = object->AddComponent<CircleCollider2D>();
    circle->SetRadius(Player::kRadius);
    circle->SetFriction(0);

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
    CharacterArt::DressLevelCharacter(*object, *figure, anim);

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

    if (b.level.spinner) {
        GameObject* whirl = Child(object, "Whirl");
        AddSprite(*whirl, "art/board/whirl", {2.3f, 2.3f}, kPlayer - 1);
        whirl->AddComponent<Spinner>();
    }

    auto* player = object->AddComponent<Player>();
    player->animatorHolder = holder;
    player->hintArrows = arrows;
    player->explodeVFX = vfx;
    player->thrust = b.level.thrust;
    b.player = player;
}

} // namespace

void RegisterStart(ScenePieceRegistry& registry) {
    registry.Add({.kind = "start", .stage = Stage::Character, .build = BuildPlayer});
}

} // namespace board::pieces
