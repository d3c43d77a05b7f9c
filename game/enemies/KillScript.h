#pragma once
// A kill zone: a trigger or a solid collider on its own object that kills the character on
// touch. Enemy fronts, bullets and spike blocks carry one.
#include "engine/core/Object.h"

class EnemyBase;

class KillScript : public drift::Behaviour {
public:
    // Under an enemy: the zone's object goes once it has killed the character, and a robot that
    // touches it is not destroyed by it (a bullet). A zone whose parent is no enemy ignores it.
    bool isDestroyableSolo = false;

    void OnTriggerEnter2D(drift::Collider2D& other) override;
    // A robot's front strikes as soon as the character, touching it, is ahead of it: a touch
    // that began from the side can turn into a head-on one while the two still overlap.
    void OnTriggerStay2D(drift::Collider2D& other) override;
    void OnCollisionEnter2D(const drift::Collision2D& collision) override;
    void OnCollisionStay2D(const drift::Collision2D& collision) override;

private:
    void Kill(drift::GameObject& other);
    void StrikeForEnemy(EnemyBase& enemy, drift::GameObject& player);
    EnemyBase* Enemy() const;
};
