#pragma once
// A pet that follows its owner, keeping about radiusBehindOwner behind it: every
// offsetTimeDelay seconds it picks a new spot in the half circle behind the owner, and its path
// agent steers it there at a pace that grows with its distance from the owner (full speed at
// twice the radius). It faces where it goes, turning at most 10 degrees a frame, and runs while
// it moves. Positions are on the ground plane, which is x-y in this game.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace drift {
class Animator;
class NavAgent;
} // namespace drift

class Character;

class PetController : public drift::Behaviour {
public:
    static constexpr float kMaxTurnPerFrame = 10; // degrees

    drift::Ref<drift::Animator> animator;
    drift::Ref<drift::NavAgent> agent;
    drift::Ref<Character> owner;
    int id = -1;
    float radiusBehindOwner = 3;
    float speed = 8;
    float offsetTimeDelay = 2;
    float offsetTimeCounter = 0;
    drift::Vec3 offsetLastPosition{};
    drift::Vec3 target{};
    // The way it faces on the ground plane, degrees from x towards y; shown by mirroring `look`
    // (the art faces the player), so the pet never lies on its side.
    float heading = 0;
    drift::Ref<drift::GameObject> look;
    // How the ground plane's two axes show: (1, 1) on the board, seen from above; the shop's
    // preview sees the ground from the front, so its depth (y) is drawn shortened.
    drift::Vec2 groundToScreen{1, 1};
    // From the owner's position to the point of the ground it stands on (its feet, in the
    // preview, where the figure's position is its middle).
    drift::Vec3 ownerGround{};
    // A pet passing close by its owner keeps at least this share of its speed.
    static constexpr float kMinPace = 0.1f;

    // Starts beside the owner (at an offset behind it) and plays its "Action".
    void Init(Character* owner);

    float Speed() const;
    int Id() const { return id; }
    drift::Animator* Animator() const { return animator.get(); }

    void Update() override;

    // The offset behind the owner for this frame: kept while its time lasts, else a new one.
    drift::Vec3 OffsetBehindOwner(float dt);
    // The pace for a pet `distance` away from its owner (never below kMinPace of its speed).
    float PaceAt(float distance) const;

private:
    void Face(drift::Vec3 direction);
};
