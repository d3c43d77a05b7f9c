// Enemies, built on their start cells, and the level's script that drives them.
//
// A robot's root ("Enemy s", after its letter) has a body moved by position and a 1.2 x 1.2
// trigger for its body. A spike robot's children: 0 "Sprite" (its body, one picture each for up,
// down and left; right is the left one mirrored), 1 "UpArrow", 2 "LeftArrow",
// 3 "DownArrow", 4 "RightArrow" (its fronts: 1.2 x 0.3 triggers with a kill zone, reaching
// from its body to 0.9 from its centre, so they never touch a character resting on the next
// cell), 5 "Figure" (the animated figure, "AnimDirection"). A gun robot's: 0 "Sprite",
// 1 "Figure". The script ("LevelScript", under the level's root) gets the robots in the order
// the level's header declares them.
#include "game/level/pieces/Enemy.h"
#include "engine/core/Object.h"
#include "engine/gfx/Animator.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/board/BoardPieces.h"
#include "game/board/PieceKit.h"
#include "game/enemies/AIManager.h"
#include "game/enemies/GunShootingEnemy.h"
#include "game/enemies/KillScript.h"
#include "game/enemies/MovingSpikeEnemy.h"

#include <string>

using namespace drift;
using drift::level::pieces::EnemyEntry;
using drift::level::pieces::EnemyKind;

namespace board::pieces {

namespace {

constexpr float kBodySize = 1.2f;
constexpr Vec2 kLook{1.9f, 1.9f};
// Above boxes, below the character.
constexpr int kRobotOrder = 4;

MovingDirection ToMoving(level::Direction d) {
    return static_cast<MovingDirection>(static_cast<int>(d));
}

std::string EnemyName(char letter) {
    return std::string("Enemy ") + letter;
}

// The figure's animator: "AnimDirection" picks the picture.
GameObject* Figure(GameObject* robot, std::initializer_list<std::pair<int, const char*>> states) {
    GameObject* figure = Child(robot, "Figure");
    AddSprite(*figure, "", kLook, kRobotOrder);
    auto* anim = figure->AddComponent<Animator>();
    anim->SetInteger("AnimDirection", 0);
    for (const auto& [value, art] : states) {
        const std::string state = std::string("Dir") + std::to_string(value);
        anim->AddState(state, art);
        anim->AddTransition(
            "", state, {"AnimDirection", AnimatorCondition::Equals, static_cast<float>(value)});
    }
    return figure;
}

GameObject* Robot(BoardBuild& b, level::Cell c, char letter) {
    GameObject* robot = Child(b.board, EnemyName(letter), b.At(c));
    auto* body = robot->AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Kinematic);
    AddBox(*robot, {kBodySize, kBodySize}, true);
    return robot;
}

void BuildSpike(BoardBuild& b, level::Cell c, const EnemyEntry& e) {
    GameObject* robot = Robot(b, c, e.letter);
    // Facing right it is its left picture mirrored, as its figure is.
    RobotScriptableObject skin{"art/board/robot_spike_up", "art/board/robot_spike_down", "",
                               "art/board/robot_spike_left"};
    const MovingDirection facing = ToMoving(e.facing);
    AddSprite(*Child(robot, "Sprite"), skin.For(facing), kLook, kRobotOrder);
    struct Front {
        const char* name;
        Vec2 out;
    };
    constexpr float o = MovingSpikeEnemy::kFrontOffset;
    for (const Front& f : {Front{"UpArrow", {0, o}}, Front{"LeftArrow", {-o, 0}},
                           Front{"DownArrow", {0, -o}}, Front{"RightArrow", {o, 0}}}) {
        GameObject* arrow = Child(robot, f.name, {f.out.x, f.out.y, 0});
        const bool across = f.out.y != 0;
        AddBox(*arrow,
               across ? Vec2{MovingSpikeEnemy::kFrontWidth, MovingSpikeEnemy::kFrontDepth}
                      : Vec2{MovingSpikeEnemy::kFrontDepth, MovingSpikeEnemy::kFrontWidth},
               true);
        arrow->AddComponent<KillScript>();
        arrow->SetActive(false);
    }
    Figure(robot, {{1, "art/board/robot_face_down"},
                   {2, "art/board/robot_face_up"},
                   {3, "art/board/robot_face_side"}});
    auto* spike = robot->AddComponent<MovingSpikeEnemy>();
    spike->skin = skin;
    spike->startFacing = facing;
}

void BuildGun(BoardBuild& b, level::Cell c, const EnemyEntry& e) {
    GameObject* robot = Robot(b, c, e.letter);
    const std::string look = "art/board/robot_gun";
    AddSprite(*Child(robot, "Sprite"), look, kLook, kRobotOrder);
    Figure(robot, {{1, "art/board/gun_down"}, {2, "art/board/gun_side"}, {3, "art/board/gun_up"}});
    auto* gun = robot->AddComponent<GunShootingEnemy>();
    gun->skin = {look, look, look, look};
    gun->startFacing = ToMoving(e.facing);
}

void BuildEnemy(BoardBuild& b, level::Cell c, const level::Square& square) {
    for (const EnemyEntry& e : level::pieces::EnemiesOf(b.level)) {
        if (!(e.cell == c)) continue;
        if (e.kind == EnemyKind::Spike)
            BuildSpike(b, c, e);
        else
            BuildGun(b, c, e);
        return;
    }
}

void BuildScript(BoardBuild& b) {
    if (b.level.script.empty()) return;
    AIManager* script = LevelScripts::Add(*Child(b.root, "LevelScript"), b.level.script);
    if (!script) return;
    for (const EnemyEntry& e : level::pieces::EnemiesOf(b.level)) {
        GameObject* robot = b.board->FindChild(EnemyName(e.letter));
        script->enemyOfThisRound.push_back(robot ? robot->GetComponent<EnemyBase>() : nullptr);
    }
}

} // namespace

void RegisterEnemy(ScenePieceRegistry& registry) {
    registry.Add({.kind = level::pieces::kEnemy,
                  .stage = Stage::Movers,
                  .build = BuildEnemy,
                  .finish = BuildScript});
}

} // namespace board::pieces
