/*
 * Fixes the rotation conventions of `Quaternion` by turning known vectors and comparing the
 * results within a small tolerance. It covers the sign of each Euler axis, the way back to angles,
 * and look rotations.
 */
#include "engine/math/Quaternion.hpp"

#include <gtest/gtest.h>

using engine::Quaternion;
using engine::Vector3;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(QuaternionTest, YawTurnsForwardToTheRight) {
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 5, 45}, {30, 0, 300}};
    for (Vector3 e : cases) {
        // Different angles can describe the same rotation, so the test compares what both do to a
        // vector and not the angles themselves.
        Vector3 back = Quaternion::Euler(e).eulerAngles();
        Vector3 v{0.3f, 0.5f, 0.8f};
        ExpectNear(Quaternion::Euler(back) * v, Quaternion::Euler(e) * v);
    }
    ExpectNear(Quaternion::Euler(0, 270, 0).eulerAngles(), {0, 270, 0}, 1e-2f);
}

TEST(QuaternionTest, LookRotationFacesTheDirection) {
    Vector3 dir = Vector3{1, 0, 1}.normalized();
    ExpectNear(Quaternion::LookRotation(dir) * Vector3::forward(), dir);
    // Facing backwards must be a turn about the up axis; tipping over the top would also face back
    // but leave up pointing down.
    ExpectNear(Quaternion::LookRotation(Vector3::back()) * Vector3::up(), Vector3::up());
}

}  // namespace
