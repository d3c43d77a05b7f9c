/*
 * Turns a level script's enemy list into behaviour trees. Awake runs the script's BuildTrees,
 * which takes robots by index, builds steps for them and assigns the result as each robot's tree.
 * The takes and the assignments share failed_: one bad entry stops further assignments, and Awake
 * then clears the trees already given out.
 */
#include "game/enemies/AIManager.h"

#include "engine/core/Log.h"
#include "game/enemies/GunShootingEnemy.h"
#include "game/enemies/MovingSpikeEnemy.h"

using namespace drift;

void AIManager::Awake() {
    failed_ = false;
    BuildTrees();
    if (!failed_) return;
    // A wrong list drives nothing rather than half of the level's robots.
    for (const Ref<EnemyBase>& enemy : enemyOfThisRound)
        if (EnemyBase* e = enemy.get()) e->behaviorTree = BT::Tree();
}

// An index past the end, an empty reference and a robot of another kind all end as a null pointer
// here, because dynamic_cast passes null through. With 3 entries, index 3 fails this way without
// touching the list.
template <class T> T* AIManager::Take(std::size_t index, const char* kind) {
    EnemyBase* enemy = index < enemyOfThisRound.size() ? enemyOfThisRound[index].get() : nullptr;
    T* typed = dynamic_cast<T*>(enemy);
    if (!typed) {
        // Only the first bad entry is logged; a list that is one short would otherwise repeat the
        // error for later takes.
        if (!failed_)
            Log::Error("{}: entry {} of its enemies should be a {} ({} given)", Name(), index, kind,
                       enemyOfThisRound.size());
        failed_ = true;
    }
    return typed;
}

MovingSpikeEnemy* AIManager::TakeSpike(std::size_t index) {
    return Take<MovingSpikeEnemy>(index, "spike");
}

GunShootingEnemy* AIManager::TakeGun(std::size_t index) {
    return Take<GunShootingEnemy>(index, "gun");
}

void AIManager::Assign(EnemyBase* enemy, Steps steps) {
    AssignRoot(enemy, BT::Sequence("sequence", std::move(steps)));
}

void AIManager::AssignRoot(EnemyBase* enemy, BT::NodePtr root) {
    // BuildTrees keeps running after a failed take, so null robots can arrive here and must be
    // ignored.
    if (!enemy || failed_) return;
    enemy->behaviorTree = BT::Tree(std::move(root));
}

// Each step holds its robot weakly: a robot destroyed mid-step takes its tree with it, and the
// step then has nothing left to drive.
BT::NodePtr AIManager::Move(EnemyBase* enemy, float distance, float duration,
                            MovingDirection direction, std::string label) {
    Ref<EnemyBase> robot = enemy;
    return BT::Action(gameObject(), std::move(label), [robot, distance, duration, direction] {
        EnemyBase* e = robot.get();
        if (!e) return BT::Status::Failure;
        // The move is requested before isMoving is read; the other way round, the step would judge
        // the state from before its own request and could succeed without moving.
        e->MoveEnemyRgbd(distance, duration, direction);
        return e->isMoving ? BT::Status::Continue : BT::Status::Success;
    });
}

BT::NodePtr AIManager::Turn(EnemyBase* enemy, float degrees, float duration,
                            RotateDirection direction, std::string label) {
    Ref<EnemyBase> robot = enemy;
    return BT::Action(gameObject(), std::move(label), [robot, degrees, duration, direction] {
        EnemyBase* e = robot.get();
        if (!e) return BT::Status::Failure;
        e->RotateEnemyRgbd(degrees, duration, direction);
        return e->isTurning ? BT::Status::Continue : BT::Status::Success;
    });
}

BT::NodePtr AIManager::Face(GunShootingEnemy* gun, MovingDirection direction, std::string label) {
    Ref<GunShootingEnemy> robot = gun;
    return BT::Action(gameObject(), std::move(label), [robot, direction] {
        // This lambda returns no status, unlike the one in Move, so a gun that is gone is skipped
        // without the step reporting Failure.
        if (GunShootingEnemy* g = robot.get()) g->changeSpriteToDirection(direction);
    });
}

BT::NodePtr AIManager::Face(MovingSpikeEnemy* spike, MovingDirection direction, std::string label) {
    return Move(spike, 0, 0, direction, std::move(label));
}

BT::NodePtr AIManager::Shoot(GunShootingEnemy* gun, MovingDirection direction, std::string label) {
    Ref<GunShootingEnemy> robot = gun;
    return BT::Action(gameObject(), std::move(label), [robot, direction] {
        if (GunShootingEnemy* g = robot.get()) g->shootOutABullet(direction);
    });
}

BT::NodePtr AIManager::Wait(float seconds, std::string label) {
    return BT::Wait(std::move(label), seconds);
}

// The gun is turned before it fires, and both steps get the same direction. The wait comes last,
// so in a looping tree made of just these steps, 2 seconds spaces the shots about 2 seconds apart.
AIManager::Steps AIManager::FaceShootWait(GunShootingEnemy* gun, MovingDirection direction,
                                          float seconds) {
    const std::string move = "Move " + std::string(drift::EnumName(direction));
    return {Face(gun, direction, move), Shoot(gun, direction), Wait(seconds)};
}
