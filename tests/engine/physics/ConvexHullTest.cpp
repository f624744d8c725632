// The convex hull as outward triangles: whole faces, unit normals pointing out, every point inside.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/ConvexHull.hpp"

namespace {
using engine::Vector3;

// Builds hulls from small point sets and checks the triangles that come back. The cube test covers
// count, winding, containment and area; the others take the limits, a point hardly above a face
// and a set too small or too flat to enclose space.
TEST(ConvexHullTest, ACubeWithPointsInsideAndOnItsFacesIsTwelveOutwardTriangles) {
    std::vector<Vector3> points;
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f})
            for (float z : {-1.0f, 1.0f}) points.push_back({x, y, z});
    // Inside, on a face's middle and on an edge: none of them may become a corner.
    points.insert(points.end(), {{0.2f, -0.3f, 0.1f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 1.0f}, {0.5f, 0.5f, -0.5f}});
    const std::vector<engine::HullTriangle> hull = engine::ConvexHull(points);
    ASSERT_EQ(hull.size(), 12u);
    float area = 0.0f;
    for (const engine::HullTriangle& t : hull) {
        EXPECT_NEAR(t.normal.magnitude(), 1.0f, 1e-5f);
        const Vector3 middle = (t.a + t.b + t.c) / 3.0f;
        // A face's plane is 1 from the centre, so the product is 1 for an outward normal and -1
        // for an inward one.
        EXPECT_GT(Vector3::Dot(t.normal, middle), 0.9f) << "points away from the cube's centre";
        // Wound counter-clockwise seen from outside: the corners' own normal agrees.
        EXPECT_GT(Vector3::Dot(Vector3::Cross(t.b - t.a, t.c - t.a), t.normal), 0.0f);
        for (const Vector3& p : points) EXPECT_LE(Vector3::Dot(t.normal, p - t.a), 1e-5f);
        area += Vector3::Cross(t.b - t.a, t.c - t.a).magnitude() * 0.5f;
    }
    // Six faces of 2 x 2 make 24; a hole or an overlap would change the sum even with twelve
    // triangles.
    EXPECT_NEAR(area, 24.0f, 1e-3f) << "every face fanned whole";
}

TEST(ConvexHullTest, APointBarelyOutsideAFaceBecomesACorner) {
    std::vector<Vector3> points;
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f})
            for (float z : {-1.0f, 1.0f}) points.push_back({x, y, z});
    points.push_back({0.3f, 1.0f + 1e-5f, 0.2f});
    const Vector3 raised = points.back();
    // The 1e-6 tolerance is finer than the 1e-5 lift, so a corner flattened back to y = 1 would
    // not count.
    const auto at = [raised](Vector3 corner) { return (corner - raised).magnitude() < 1e-6f; };
    int touching = 0;
    for (const engine::HullTriangle& t : engine::ConvexHull(points)) {
        touching += at(t.a) || at(t.b) || at(t.c) ? 1 : 0;
        for (const Vector3& p : points) EXPECT_LE(Vector3::Dot(t.normal, p - t.a), 1e-5f) << "the corners stay put";
    }
    // A corner of a closed hull is shared by at least three triangles.
    EXPECT_GE(touching, 3) << "the top face became a low pyramid on the raised point";
}

TEST(ConvexHullTest, TooFewPointsGiveNoVolume) {
    EXPECT_TRUE(engine::ConvexHull({}).empty());
    // An empty result passes too; if there are triangles, they may face either way along z.
    for (const engine::HullTriangle& t : engine::ConvexHull({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})) {
        EXPECT_NEAR(std::abs(t.normal.z), 1.0f, 1e-5f) << "a flat hull faces along its plane's normal";
    }
}

}  // namespace
