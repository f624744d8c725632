/*
 * Checks matrix inverses and the two projections, using a point sent there and back and known
 * points on the planes.
 */
#include "engine/render/Matrix4x4.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(Matrix4x4Test, InverseUndoesATransformAndSingularGivesZero) {
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(20, 40, 60), {2, 3, 4});
    const Vector3 p{0.5f, -7, 2};
    const Vector3 back = m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p));
    EXPECT_NEAR(back.x, p.x, 1e-4f);
    EXPECT_NEAR(back.y, p.y, 1e-4f);
    EXPECT_NEAR(back.z, p.z, 1e-4f);
    // Scaling y by 0 flattens space, which cannot be undone, so the result is the default matrix.
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4());
}

TEST(Matrix4x4Test, PerspectiveMapsTheNearAndFarPlanesToTheDepthRange) {
    const Matrix4x4 p = Matrix4x4::Perspective(60, 1.5f, 0.5f, 100);
    // The view looks along -z: distance 0.5 is z -0.5 and maps to -1, distance 100 maps to 1.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -0.5f}).z, -1, 1e-4f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -100}).z, 1, 1e-3f);
    const Matrix4x4 o = Matrix4x4::Ortho(-2, 2, -1, 1, 0, 10);
    const Vector3 corner = o.MultiplyPoint({2, 1, -10});
    EXPECT_NEAR(corner.x, 1, 1e-5f);
    EXPECT_NEAR(corner.y, 1, 1e-5f);
    EXPECT_NEAR(corner.z, 1, 1e-5f);
}

}  // namespace
