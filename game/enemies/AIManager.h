#pragma once
// The base of the level scripts: one component in a level scene that, when it is created, takes
// the level's enemies from enemyOfThisRound by index and gives each one a behaviour tree, a root
// sequence of steps that loops for the whole level. It does nothing after that.
//
// The steps are built from the enemies' operations: a move (continues while the robot moves),
// a turn (while it turns), facing a direction, a shot, a wait. A script whose list is too short
// or holds a robot of the wrong kind at an index logs the error and drives no enemy.
#include "engine/core/BehaviourTree.h"
#include "engine/core/Object.h"
#include "game/core/Types.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class EnemyBase;
class GunShootingEnemy;
class MovingSpikeEnemy;

class AIManager : public drift::Behaviour {
public:
    // The level's enemies in the order the script expects (index 0 first).
    std::vector<drift::Ref<EnemyBase>> enemyOfThisRound;

    // The script's name, as levels write it ('script: LevelNew6Script').
    virtual std::string_view Name() const = 0;

    void Awake() override;

protected:
    // Takes the enemies and assigns their trees. A Take returns null (and the script then
    // drives nothing) when the list has no enemy of that kind at the index.
    virtual void BuildTrees() = 0;
    MovingSpikeEnemy* TakeSpike(std::size_t index);
    GunShootingEnemy* TakeGun(std::size_t index);

    using Steps = std::vector<drift::BT::NodePtr>;
    // The enemy's tree: a root sequence ("sequence") of the steps.
    void Assign(EnemyBase* enemy, Steps steps);
    // A tree with another root (a selector).
    void AssignRoot(EnemyBase* enemy, drift::BT::NodePtr root);

    drift::BT::NodePtr Move(EnemyBase* enemy, float distance, float duration,
                            MovingDirection direction, std::string label = "Move");
    drift::BT::NodePtr Turn(EnemyBase* enemy, float degrees, float duration,
                            RotateDirection direction, std::string label = "Rotate");
    // A gun aims; a spike turns its front (a move of no length in no time).
    drift::BT::NodePtr Face(GunShootingEnemy* gun, MovingDirection direction,
                            std::string label = "Face");
    drift::BT::NodePtr Face(MovingSpikeEnemy* spike, MovingDirection direction,
                            std::string label = "Face");
    drift::BT::NodePtr Shoot(GunShootingEnemy* gun, MovingDirection direction,
                             std::string label = "Shoot");
    static drift::BT::NodePtr Wait(float seconds, std::string label = "Wait");
    // A gun's steady fire: face the direction, shoot, wait.
    Steps FaceShootWait(GunShootingEnemy* gun, MovingDirection direction, float seconds);

private:
    template <class T> T* Take(std::size_t index, const char* kind);
    bool failed_ = false;
};

// The level scripts of this build by name (game/enemies/LevelScripts.h); each registers under the
// name of its signature in game/level/LevelScripts.h.
namespace LevelScripts {
// Adds the named script to the object; null (with an error in the log) for an unknown name.
AIManager* Add(drift::GameObject& object, std::string_view name);
// The names the game can build.
std::vector<std::string_view> Names();
} // namespace LevelScripts
