#pragma once
// A path-following agent: it plans the way from where it stands to a destination and says where
// its object should be next, at most `speed` units a second away. It does not move the object:
// the owner reads NextPosition, moves there itself and tells the agent (Move or Warp). The
// ground is open (no obstacles in this game), so the plan is the straight line; the agent slows
// down over the last stoppingDistance so that it settles instead of overshooting.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace drift {

class NavAgent : public Component {
public:
    float speed = 3.5f;
    float stoppingDistance = 0;

    // Puts the agent at a point without moving along a path.
    void Warp(Vec3 position) { position_ = position; }
    void SetDestination(Vec3 destination) { destination_ = destination; }
    Vec3 destination() const { return destination_; }
    Vec3 position() const { return position_; }
    // Where the agent is after `dt` more seconds towards the destination, from where it is now.
    Vec3 NextPosition(float dt) const;
    // The owner moved the object to `next`: the agent stands there now.
    void Move(Vec3 next) { position_ = next; }
    float remainingDistance() const { return Vec3::Distance(position_, destination_); }

private:
    Vec3 position_{};
    Vec3 destination_{};
};

} // namespace drift
