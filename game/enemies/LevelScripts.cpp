/*
 * Sets the patrols and firing rhythms of the levels' enemies and creates a level script from its
 * name. Each BuildTrees here takes its robots by index, keeps them in members and assigns every
 * one its steps, in the order they run. Within a list the walks and turns cancel out, so a repeat
 * starts from the same place and angle. Add finds the name in a table built on first use and
 * attaches the matching script to the object.
 */
#include "game/enemies/LevelScripts.h"

#include "engine/core/Log.h"

#include <functional>
#include <utility>

using namespace drift;
using MD = MovingDirection;
using RD = RotateDirection;

void Level7AIScript::BuildTrees() {
    spike = TakeSpike(0);
    // The two half turns go the same way and add up to 360 degrees. One run takes about 5.5 s:
    // twice 0.75 s of walking, 1 s of waiting and 1 s of turning.
    Assign(spike.get(),
           {Move(spike.get(), 8, 0.75f, MD::LEFT), Wait(1), Turn(spike.get(), 180, 1, RD::LEFT),
            Move(spike.get(), 8, 0.75f, MD::RIGHT), Wait(1), Turn(spike.get(), 180, 1, RD::LEFT)});
}

void Level8AIScript::BuildTrees() {
    spike1 = TakeSpike(0);
    spike2 = TakeSpike(1);
    // The two patrol the same rhythm in opposite directions.
    auto patrol = [this](MovingSpikeEnemy* s, MD first, MD second) -> Steps {
        return {Move(s, 8, 1, first),  Wait(1), Turn(s, 180, 0.75f, RD::LEFT),
                Move(s, 8, 1, second), Wait(1), Turn(s, 180, 0.75f, RD::LEFT)};
    };
    // The steps are tied to the spike passed to patrol, so it has to be the same one that Assign
    // receives.
    Assign(spike1.get(), patrol(spike1.get(), MD::UP, MD::DOWN));
    Assign(spike2.get(), patrol(spike2.get(), MD::DOWN, MD::UP));
}

void Level12AIScript::BuildTrees() {
    spike = TakeSpike(0);
    MovingSpikeEnemy* s = spike.get();
    Assign(s, {Move(s, 6, 0.75f, MD::RIGHT), Wait(1), Turn(s, 180, 0.75f, RD::LEFT),
               Move(s, 6, 0.75f, MD::LEFT), Wait(1), Turn(s, 180, 0.75f, RD::LEFT)});
}

void Level15AIScript::BuildTrees() {
    spike = TakeSpike(0);
    MovingSpikeEnemy* s = spike.get();
    Assign(s, {Move(s, 8, 0.75f, MD::LEFT), Wait(1), Turn(s, 180, 0.75f, RD::LEFT),
               Move(s, 8, 0.75f, MD::RIGHT), Wait(1), Turn(s, 180, 0.75f, RD::LEFT)});
}

void Level16AIScript::BuildTrees() {
    gun = TakeGun(0);
    GunShootingEnemy* g = gun.get();
    // Shots fly along world directions and do not follow the robot's turns, so the two must be
    // matched by hand. From facing left, a left turn (counterclockwise) of 90 degrees points down,
    // where the second shot goes; the right turn undoes it.
    Assign(g, {Shoot(g, MD::LEFT), Wait(0.5f), Turn(g, 90, 0.5f, RD::LEFT), Shoot(g, MD::DOWN),
               Wait(0.5f), Turn(g, 90, 0.5f, RD::RIGHT)});
}

void Level3rd17o1AIScript::BuildTrees() {
    spike = TakeSpike(0);
    MovingSpikeEnemy* s = spike.get();
    // A half turn in 0.1 s is 1800 degrees per second. RotateEnemyRgbd sets the exact target angle
    // when a turn completes, so an overshoot is not carried into the next one.
    Assign(s, {Move(s, 10, 0.75f, MD::RIGHT), Wait(1), Turn(s, 180, 0.1f, RD::LEFT),
               Move(s, 10, 0.75f, MD::LEFT), Wait(1), Turn(s, 180, 0.1f, RD::LEFT)});
}

void LevelDemo5AIScript::BuildTrees() {
    gun = TakeGun(0);
    // The spike's index follows on from the gun's instead of starting again at 0.
    spike = TakeSpike(1);
    GunShootingEnemy* g = gun.get();
    MovingSpikeEnemy* s = spike.get();
    // Turning left all the way, down becomes right after 90 degrees, left after 180 more and down
    // again after the last 90. The run takes about 4.5 s and the spike's below about 8 s, so the
    // two do not stay in step.
    Assign(g, {Shoot(g, MD::DOWN), Wait(0.75f), Turn(g, 90, 0.75f, RD::LEFT), Shoot(g, MD::RIGHT),
               Wait(0.75f), Turn(g, 180, 0.75f, RD::LEFT), Shoot(g, MD::LEFT), Wait(0.75f),
               Turn(g, 90, 0.75f, RD::LEFT)});
    Assign(s, {Wait(1), Move(s, 12, 1, MD::DOWN), Wait(1), Turn(s, 180, 1, RD::LEFT), Wait(1),
               Move(s, 12, 1, MD::UP), Wait(1), Turn(s, 180, 1, RD::LEFT)});
}

void LevelDemo6AIScript::BuildTrees() {
    gun1 = TakeGun(0);
    gun2 = TakeGun(1);
    GunShootingEnemy* a = gun1.get();
    GunShootingEnemy* b = gun2.get();
    Assign(a, {Shoot(a, MD::DOWN), Wait(1.25f)});
    // The waits on both sides of each turn space the shots evenly: down at the start, left after 1
    // + 0.75 + 1 = 2.75 s, and down again 2.75 s later. The right turn takes the aim from down to
    // left and the left turn brings it back.
    Assign(b, {Shoot(b, MD::DOWN), Wait(1), Turn(b, 90, 0.75f, RD::RIGHT), Wait(1),
               Shoot(b, MD::LEFT), Wait(1), Turn(b, 90, 0.75f, RD::LEFT), Wait(1)});
}

void LevelDemo7AIScript::BuildTrees() {
    gun = TakeGun(0);
    Assign(gun.get(), {Shoot(gun.get(), MD::UP), Wait(2)});
}

void LevelNew1Script::BuildTrees() {
    spike = TakeSpike(0);
    MovingSpikeEnemy* s = spike.get();
    // The way back must be as long as the way out, because MoveEnemyRgbd measures a move from the
    // end of the one before: 8 up and 7 down would raise the patrol by one unit every run.
    Assign(s, {Move(s, 8, 1, MD::UP), Wait(1), Move(s, 8, 1, MD::DOWN), Wait(1)});
}

void LevelNew2Script::BuildTrees() {
    spike1 = TakeSpike(0);
    spike2 = TakeSpike(1);
    MovingSpikeEnemy* a = spike1.get();
    MovingSpikeEnemy* b = spike2.get();
    // Equal times in both lists, about 2 s a run, keep the two spikes moving and resting together.
    Assign(a, {Move(a, 8, 0.5f, MD::LEFT), Wait(0.5f), Move(a, 8, 0.5f, MD::RIGHT), Wait(0.5f)});
    Assign(b, {Move(b, 8, 0.5f, MD::RIGHT), Wait(0.5f), Move(b, 8, 0.5f, MD::LEFT), Wait(0.5f)});
}

void LevelNew3Script::BuildTrees() {
    spike = TakeSpike(0);
    MovingSpikeEnemy* s = spike.get();
    Assign(s, {Move(s, 10, 0.8f, MD::UP), Wait(0.5f), Move(s, 10, 0.8f, MD::DOWN), Wait(0.5f)});
}

void LevelNew4Script::BuildTrees() {
    spike = TakeSpike(0);
    MovingSpikeEnemy* s = spike.get();
    Assign(s, {Move(s, 10, 1, MD::RIGHT), Wait(0.5f), Move(s, 10, 1, MD::LEFT), Wait(0.5f)});
}

void LevelNew5Script::BuildTrees() {
    spike1 = TakeSpike(0);
    spike2 = TakeSpike(1);
    // The spikes stand still: a tree that only waits.
    Assign(spike1.get(), {Wait(1)});
    Assign(spike2.get(), {Wait(1)});
}

void LevelNew6Script::BuildTrees() {
    gun1 = TakeGun(0);
    gun2 = TakeGun(1);
    GunShootingEnemy* a = gun1.get();
    GunShootingEnemy* b = gun2.get();
    Assign(a, {Face(a, MD::UP, "Move up"), Shoot(a, MD::UP), Wait(1),
               Face(a, MD::RIGHT, "Move right"), Shoot(a, MD::RIGHT), Wait(1)});
    // The first run waits half a second and stops there; every later run skips the delay.
    auto delayOnce = BT::Condition(gameObject(), " 1", [this] {
        // The flag is cleared as it is read, so a single check answers true and later ones answer
        // false until something sets it again.
        const bool delay = isDelay;
        isDelay = false;
        return delay;
    });
    // A selector runs its children in order until one succeeds. The delay pair succeeds on the
    // first run; after that its condition fails and the shooting sequence runs instead. Gun a
    // fires at about 0, 1 and 2 s, while b first fires after 0.5 + 1 = 1.5 s and then every
    // second, so their shots alternate.
    AssignRoot(b,
               BT::Selector(
                   "selector",
                   {BT::Sequence({delayOnce, Wait(0.5f)}),
                    BT::Sequence({Wait(1), Face(b, MD::LEFT, "Move left"), Shoot(b, MD::LEFT),
                                  Wait(1), Face(b, MD::DOWN, "Move right"), Shoot(b, MD::DOWN)})}));
}

void LevelNew7Script::BuildTrees() {
    gun = TakeGun(0);
    GunShootingEnemy* g = gun.get();
    Assign(g, FaceShootWait(g, MD::DOWN, 1));
}

void LevelNew8Script::BuildTrees() {
    gun1 = TakeGun(0);
    gun2 = TakeGun(1);
    GunShootingEnemy* a = gun1.get();
    GunShootingEnemy* b = gun2.get();
    Assign(a, FaceShootWait(a, MD::LEFT, 1));
    Assign(b, FaceShootWait(b, MD::RIGHT, 1));
}

void LevelNew10Script::BuildTrees() {
    gun = TakeGun(0);
    GunShootingEnemy* g = gun.get();
    Assign(g, FaceShootWait(g, MD::DOWN, 1.16f));
}

void LevelNew12Script::BuildTrees() {
    gun = TakeGun(0);
    GunShootingEnemy* g = gun.get();
    Assign(g, FaceShootWait(g, MD::RIGHT, 1));
}

void LevelNew27Script::BuildTrees() {
    spike1 = TakeSpike(0);
    spike2 = TakeSpike(1);
    MovingSpikeEnemy* a = spike1.get();
    MovingSpikeEnemy* b = spike2.get();
    Assign(a, {Move(a, 4, 0.5f, MD::LEFT), Wait(0.25f), Move(a, 4, 0.5f, MD::RIGHT), Wait(0.25f)});
    Assign(b, {Move(b, 6, 0.5f, MD::DOWN), Wait(0.25f), Move(b, 6, 0.5f, MD::UP), Wait(0.25f)});
}

void LevelNew28Script::BuildTrees() {
    // Twelve spikes that never move, each with one deadly front.
    for (std::size_t i = 0; i < spikes.size(); ++i) {
        spikes[i] = TakeSpike(i);
        // The tests are tried in order, so each bound only has to give the end of its group: 0 to
        // 2 face down, 3 to 7 left, 8 and 9 up, 10 and 11 right. Index 7 fails i < 3 and passes i
        // < 8. The grouping relies on the order in which the level's spikes are numbered.
        const MD front = i < 3 ? MD::DOWN : i < 8 ? MD::LEFT : i < 10 ? MD::UP : MD::RIGHT;
        Assign(spikes[i].get(), {Face(spikes[i].get(), front), Wait(5)});
    }
}

void LevelNew48Script::BuildTrees() {
    gun1 = TakeGun(0);
    gun2 = TakeGun(1);
    spike = TakeSpike(2);
    GunShootingEnemy* a = gun1.get();
    GunShootingEnemy* b = gun2.get();
    MovingSpikeEnemy* s = spike.get();
    Assign(a, FaceShootWait(a, MD::UP, 1));
    Assign(b, FaceShootWait(b, MD::DOWN, 1));
    // There is no walk in this list, so the spike keeps its place and only has its facing set
    // again about every 10 s.
    Assign(s, {Face(s, MD::LEFT, "Move left"), Wait(10)});
}

namespace LevelScripts {

namespace {
// Gives every script type a function of the same signature, so that different types fit into one
// table as plain function pointers.
template <class T> AIManager* Make(GameObject& object) {
    return object.AddComponent<T>();
}

struct Entry {
    // Only a view of the text: each kName has to live as long as the table, which is kept until
    // the program ends.
    std::string_view name;
    AIManager* (*make)(GameObject&);
};

template <class... T> std::vector<Entry> Table() {
    // The fold below adds one entry per type from left to right, so Names lists the scripts in the
    // order they are written in All.
    std::vector<Entry> out;
    (out.push_back({T::kName, &Make<T>}), ...);
    return out;
}

const std::vector<Entry>& All() {
    // A script can be found by name only if its type is in this list; defining the class is not
    // enough.
    static const std::vector<Entry> all =
        Table<Level7AIScript, Level8AIScript, Level12AIScript, Level15AIScript, Level16AIScript,
              Level3rd17o1AIScript, LevelDemo5AIScript, LevelDemo6AIScript, LevelDemo7AIScript,
              LevelNew1Script, LevelNew2Script, LevelNew3Script, LevelNew4Script, LevelNew5Script,
              LevelNew6Script, LevelNew7Script, LevelNew8Script, LevelNew9Script, LevelNew10Script,
              LevelNew12Script, LevelNew27Script, LevelNew28Script, LevelNew48Script>();
    return all;
}
} // namespace

AIManager* Add(GameObject& object, std::string_view name) {
    // The first match wins, so of two types with the same kName the later one could not be
    // reached.
    for (const Entry& e : All())
        if (e.name == name) return e.make(object);
    // An unknown name leaves the object without a new script, and the caller has to expect null.
    Log::Error("There is no level script named {}", name);
    return nullptr;
}

std::vector<std::string_view> Names() {
    std::vector<std::string_view> out;
    for (const Entry& e : All())
        out.push_back(e.name);
    return out;
}

} // namespace LevelScripts
