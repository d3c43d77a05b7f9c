#pragma once
// An escalator: a conveyor cell that grabs the character or a push box sliding onto it, puts
// it on its centre and sends it off along its own up direction at escaSpeed. What it sent off
// keeps that velocity until something stops it; the character takes no swipe before then.
// Where a wall or a closed gate stands right ahead, the belt holds it on its centre instead,
// and the character takes input again as after any stop.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/Types.h"

class EscalatorScript : public drift::Behaviour {
public:
    float escaSpeed = 25;

    // The grid direction of the escalator's up vector, or STAY when it points between them.
    MovingDirection Direction() const;

    void OnTriggerEnter2D(drift::Collider2D& other) override;
    void OnTriggerStay2D(drift::Collider2D& other) override;

private:
    // Sets the other's velocity along the belt, or holds it when a wall or a closed gate is
    // right ahead; false when it is nothing the belt carries.
    bool Carry(drift::Collider2D& other, bool arriving);
    bool WayBlocked() const;
};
