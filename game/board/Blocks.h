#pragma once
// The plain pieces of the board: floor cells the character and boxes snap to, walls that stop
// them, and decorative blocks.
#include "engine/core/Object.h"

// A floor cell: a trigger; child 0 carries the cell's sprite, tinted white once the character
// has crossed it.
class PlayBlock : public drift::Behaviour {
public:
    void OnTriggerEnter2D(drift::Collider2D& other) override;
};

// A wall: solid.
class CollisionBlock : public drift::Behaviour {
public:
    void OnCollisionEnter2D(const drift::Collision2D& collision) override;
};

// Decoration with no behaviour.
class Block : public drift::Behaviour {};
