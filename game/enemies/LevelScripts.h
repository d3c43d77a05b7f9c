/*
 * Declares the AIManager subclasses that drive scripted enemies. Code that holds only an AIManager
 * can ask a script which one it is and have its trees built through two virtual calls, without
 * knowing the concrete type. A script's own state is mainly its references to the enemies it
 * drives, which BuildTrees works with; how an enemy moves or strikes stays in the enemy classes. A
 * class's name and its kName text are separate, so a new or renamed script needs both changed
 * together.
 */
#pragma once
// Every level script of the game: each takes its level's enemies by index (fields named by kind)
// and gives each one its behaviour tree (LevelScripts.cpp holds the steps). Which level carries
// which script, and the order of its enemies, is the level file's ('script:' and the order of
// its 'enemy:' lines).
#include "game/enemies/AIManager.h"
#include "game/enemies/GunShootingEnemy.h"
#include "game/enemies/MovingSpikeEnemy.h"

#include <array>

// This is the shape that every script here but LevelNew9Script repeats: typed enemy references, a
// kName spelled exactly like the class, a Name() that returns it, and its own BuildTrees.
class Level7AIScript : public AIManager {
public:
    // A move step passes a world direction, and the enemy turns its deadly front to it on each
    // step, so a tree need not place the front itself. With the body turned by 90 degrees, an UP
    // offset of (0, 0.75) becomes the local (0.75, 0), which still lies above the robot in the
    // world.
    drift::Ref<MovingSpikeEnemy> spike;
    static constexpr std::string_view kName = "Level7AIScript";
    // A static constant cannot be reached through a base pointer, so this virtual call is what
    // gives the concrete script's name. The view points at a string literal and therefore stays
    // valid after the script is gone.
    std::string_view Name() const override { return kName; }

protected:
    // The override keyword makes the build fail if AIManager's signature changes, instead of
    // leaving a tree builder that nothing calls.
    void BuildTrees() override;
};

class Level8AIScript : public AIManager {
public:
    // Both references have the same type, so the compiler cannot notice if the two are swapped;
    // only the enemies' order in the level tells them apart.
    drift::Ref<MovingSpikeEnemy> spike1;
    drift::Ref<MovingSpikeEnemy> spike2;
    static constexpr std::string_view kName = "Level8AIScript";
    std::string_view Name() const override { return kName; }

protected:
    void BuildTrees() override;
};

class Level12AIScript : public AIManager {
public:
    drift::Ref<MovingSpikeEnemy> spike;
    static constexpr std::string_view kName = "Level12AIScript";
    std::string_view Name() const override { return kName; }

protected:
    void BuildTrees() override;
};

class Level15AIScript : public AIManager {
public:
    drift::Ref<MovingSpikeEnemy> spike;
    static constexpr std::string_view kName = "Level15AIScript";
    std::string_view Name() const override { return kName; }

protected:
    void BuildTrees() override;
};

class Level16AIScript : public AIManager {
public:
    // Held as the concrete enemy type, so the tree's steps can use the gun's own methods without a
    // cast.
    drift::Ref<GunShootingEnemy> gun;
    static constexpr std::string_view kName = "Level16AIScript";
    std::string_view Name() const override { return kName; }

protected:
    void BuildTrees() override;
};

class Level3rd17o1AIScript : public AIManager {
public:
    drift::Ref<MovingSpikeEnemy> spike;
    // The text does not follow a rename of the class; change both together.
    static constexpr std::string_view kName = "Level3rd17o1AIScript";
    std::string_view Name() const override { return kName; }

protected:
    void BuildTrees() override;
};

class LevelDemo5AIScript : public AIManager {
public:
    // The two kinds are kept in separately typed fields, so a step written for the gun cannot be
    // given the spike by mistake.
    drift::Ref<GunShootingEnemy> gun;
    drift::Ref<MovingSpikeEnemy> spike;
    static constexpr std::string_view kName = "LevelDemo5AIScript";
    std::string_view Name() const override { return kName; }

protected:
    void BuildTrees() override;
};

class LevelDemo6AIScript : public AIManager {
public:
    drift::Ref<GunShootingEnemy> gun1;
    drift::Ref<GunShootingEnemy> gun2;
    static constexpr std::string_view kName = "LevelDemo6AIScript";
    std::string_view Name() const override { return kName; }

protected:
    void BuildTrees() override;
};

class LevelDemo7AIScript : public AIManager {
public:
    drift::Ref<GunShootingEnemy> gun;
    static constexpr std::string_view kName = "LevelDemo7AIScript";
    std::string_view Name() const override { return kName; }

protected:
    void BuildTrees() override;
};

// From here on the class names end in Script, without the AI that the ones above carry, so a
// script's name has to be copied and cannot be composed from a pattern.
class LevelNew1Script : public AIManager {
public:
    drift::Ref<MovingSpikeEnemy> spike;
    static constexpr std::string_view kName = "LevelNew1Script";
    std::string_view Name() const override { return kName; }

protected:
    void BuildTrees() override;
};

class LevelNew2Script : public AIManager {
public:
    // Which front is on is kept in each enemy and not in the script, so the two spikes can face
    // different ways at the same moment.
    drift::Ref<MovingSpikeEnemy> spike1;
    drift::Ref<MovingSpikeEnemy> spike2;
    static constexpr std::string_view kName = "LevelNew2Script";
    std::string_view Name() const override { return kName; }

protected:
    void BuildTrees() override;
};

class LevelNew3Script : public AIManager {
public:
    drift::Ref<MovingSpikeEnemy> spike;
    static constexpr std::string_view kName = "LevelNew3Script";
    std::string_view Name() const override { return kName; }

protected:
    void BuildTrees() override;
};

class LevelNew4Script : public AIManager {
public:
    drift::Ref<MovingSpikeEnemy> spike;
    static constexpr std::string_view kName = "LevelNew4Script";
    std::string_view Name() const override { return kName; }

protected:
    void BuildTrees() override;
};

class LevelNew5Script : public AIManager {
public:
    drift::Ref<MovingSpikeEnemy> spike1;
    drift::Ref<MovingSpikeEnemy> spike2;
    static constexpr std::string_view kName = "LevelNew5Script";
    std::string_view Name() const override { return kName; }

protected:
    void BuildTrees() override;
};

// The only script here with state besides its enemy references. isDelay is an ordinary member, so
// each new instance starts with it true and has its own first wait.
class LevelNew6Script : public AIManager {
public:
    drift::Ref<GunShootingEnemy> gun1;
    drift::Ref<GunShootingEnemy> gun2;
    // The second gun waits half a second once, on the first run of its tree.
    bool isDelay = true;
    static constexpr std::string_view kName = "LevelNew6Script";
    std::string_view Name() const override { return kName; }

protected:
    void BuildTrees() override;
};

class LevelNew7Script : public AIManager {
public:
    drift::Ref<GunShootingEnemy> gun;
    static constexpr std::string_view kName = "LevelNew7Script";
    std::string_view Name() const override { return kName; }

protected:
    void BuildTrees() override;
};

// Also the base of LevelNew9Script, so a change to these fields or to this tree changes that
// script as well.
class LevelNew8Script : public AIManager {
public:
    drift::Ref<GunShootingEnemy> gun1;
    drift::Ref<GunShootingEnemy> gun2;
    static constexpr std::string_view kName = "LevelNew8Script";
    std::string_view Name() const override { return kName; }

protected:
    void BuildTrees() override;
};

// The same two guns as LevelNew8Script, for another level.
class LevelNew9Script : public LevelNew8Script {
public:
    // Hides the inherited constant but does not replace it: the base's Name() would still return
    // LevelNew8Script, which is why Name() is overridden too. BuildTrees is inherited unchanged.
    static constexpr std::string_view kName = "LevelNew9Script";
    std::string_view Name() const override { return kName; }
};

class LevelNew10Script : public AIManager {
public:
    drift::Ref<GunShootingEnemy> gun;
    static constexpr std::string_view kName = "LevelNew10Script";
    std::string_view Name() const override { return kName; }

protected:
    void BuildTrees() override;
};

class LevelNew12Script : public AIManager {
public:
    drift::Ref<GunShootingEnemy> gun;
    static constexpr std::string_view kName = "LevelNew12Script";
    std::string_view Name() const override { return kName; }

protected:
    void BuildTrees() override;
};

// The numbers have gaps (12 to 27, then 28 to 48), so do not count on a class for each number.
class LevelNew27Script : public AIManager {
public:
    drift::Ref<MovingSpikeEnemy> spike1;
    drift::Ref<MovingSpikeEnemy> spike2;
    static constexpr std::string_view kName = "LevelNew27Script";
    std::string_view Name() const override { return kName; }

protected:
    void BuildTrees() override;
};

class LevelNew28Script : public AIManager {
public:
    // The size is part of the type: valid indices are 0 to 11, and operator[] does not check them.
    // Another count of spikes needs this number changed along with the code that fills the array.
    std::array<drift::Ref<MovingSpikeEnemy>, 12> spikes;
    static constexpr std::string_view kName = "LevelNew28Script";
    std::string_view Name() const override { return kName; }

protected:
    void BuildTrees() override;
};

class LevelNew48Script : public AIManager {
public:
    drift::Ref<GunShootingEnemy> gun1;
    drift::Ref<GunShootingEnemy> gun2;
    drift::Ref<MovingSpikeEnemy> spike;
    static constexpr std::string_view kName = "LevelNew48Script";
    std::string_view Name() const override { return kName; }

protected:
    void BuildTrees() override;
};
