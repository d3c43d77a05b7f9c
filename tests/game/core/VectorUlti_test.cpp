// Ground-plane vector helpers.
#include "game/core/VectorUlti.h"

#include <gtest/gtest.h>

namespace {

// Checks angles on the ground plane, measured from x towards z in degrees from 0 up to 360, and
// the small helpers that edit or flatten vectors.
TEST(VectorUlti, GroundPlaneAngles) {
    struct Case {
        drift::Vec3 dir;
        float angle;
    };
    // Height is ignored, as in the third case, and negative z gives 270 rather than -90.
    for (Case c : {Case{{1, 0, 0}, 0}, Case{{0, 0, 1}, 90}, Case{{-2, 5, 0}, 180},
                   Case{{0, 0, -1}, 270}, Case{{1, 0, -1}, 315}}) {
        EXPECT_NEAR(VectorUlti::GetAngleFromVector(c.dir), c.angle, 1e-3f);
        drift::Vec3 back = VectorUlti::GetVectorFromAngle(c.angle);
        EXPECT_NEAR(VectorUlti::GetAngleFromVector(back), c.angle, 1e-3f);
        EXPECT_FLOAT_EQ(back.y, 0);
    }
    drift::Vec3 v = VectorUlti::Set(drift::Vec3{1, 2, 3}, std::nullopt, 7.0f);
    EXPECT_EQ(v.x, 1);
    EXPECT_EQ(v.y, 7);
    EXPECT_EQ(v.z, 3);
    // The move gives 2, 3, 4; dropping the height puts z into the second component.
    drift::Vec2 xz = VectorUlti::ToVectorXZ(VectorUlti::Move({1, 2, 3}, {1, 1, 1}));
    EXPECT_EQ(xz.x, 2);
    EXPECT_EQ(xz.y, 4);
}

} // namespace
