#include "engine/core/NavAgent.h"

#include <algorithm>

namespace drift {

Vec3 NavAgent::NextPosition(float dt) const {
    const Vec3 towards = destination_ - position_;
    const float distance = towards.magnitude();
    if (distance <= 1e-5f || dt <= 0 || speed <= 0) return position_;
    float step = speed * dt;
    // Within the stopping distance the agent eases in: its pace falls with what is left.
    if (stoppingDistance > 0 && distance < stoppingDistance) step *= distance / stoppingDistance;
    return position_ + towards * (std::min(step, distance) / distance);
}

} // namespace drift
