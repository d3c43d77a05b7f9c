#pragma once
// Vector helpers for the ground plane, which is x-z: angles go from the x axis towards z.
#include "engine/core/Math.h"

#include <cmath>
#include <optional>

class VectorUlti {
public:
    using Vec2 = drift::Vec2;
    using Vec3 = drift::Vec3;

    // (cos a, 0, sin a) for an angle in degrees.
    static Vec3 GetVectorFromAngle(float angle) {
        float a = angle * drift::kDeg2Rad;
        return {std::cos(a), 0.0f, std::sin(a)};
    }

    // The angle in degrees of dir in the x-z plane, in [0, 360).
    static float GetAngleFromVector(Vec3 dir) {
        float length = std::sqrt(dir.x * dir.x + dir.z * dir.z);
        if (length > 0) {
            dir.x /= length;
            dir.z /= length;
        }
        float angle = std::atan2(dir.z, dir.x) * drift::kRad2Deg;
        if (angle < 0) angle += 360.0f;
        return angle;
    }

    // A copy of v with each given component replaced.
    static Vec3 Set(Vec3 v, std::optional<float> x = std::nullopt,
                    std::optional<float> y = std::nullopt, std::optional<float> z = std::nullopt) {
        if (x) v.x = *x;
        if (y) v.y = *y;
        if (z) v.z = *z;
        return v;
    }
    static Vec2 Set(Vec2 v, std::optional<float> x = std::nullopt,
                    std::optional<float> y = std::nullopt) {
        if (x) v.x = *x;
        if (y) v.y = *y;
        return v;
    }

    static Vec3 Move(Vec3 v, Vec3 direction) { return v + direction; }

    static Vec2 ToVectorXZ(Vec3 v) { return {v.x, v.z}; }
};
