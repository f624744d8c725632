// Colliders: world bounds of each shape, shape changes at run time, mesh colliders.
#include "engine/physics/Collider.hpp"

#include <gtest/gtest.h>

#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsTestScene.hpp"
#include "support/EngineFixture.hpp"

namespace {

using engine::Bounds;
using engine::Vector3;

using ColliderTest = busgame::test::EngineFixture;

// Checks colliders by the world bounds they report and by how raycasts and a falling body meet
// them. The bounds test puts four shapes on one object, so all share its position, quarter turn
// and uneven scale. The other two change shapes at run time or build them from meshes, then query
// or step the physics.
void ExpectBounds(const Bounds& b, Vector3 center, Vector3 size, const char* what) {
    EXPECT_NEAR(b.center.x, center.x, 1e-4f) << what;
    EXPECT_NEAR(b.center.y, center.y, 1e-4f) << what;
    EXPECT_NEAR(b.center.z, center.z, 1e-4f) << what;
    EXPECT_NEAR(b.size.x, size.x, 1e-4f) << what;
    EXPECT_NEAR(b.size.y, size.y, 1e-4f) << what;
    EXPECT_NEAR(b.size.z, size.z, 1e-4f) << what;
}

TEST_F(ColliderTest, BoundsFollowPoseScaleAndShape) {
    engine::GameObject* object = engine::GameObject::Create("Shapes");
    object->transform().SetPosition(Vector3(10, 0, 0));
    object->transform().SetEulerAngles(Vector3(0, 90, 0));
    object->transform().SetLocalScale(Vector3(2, 1, 1));

    auto* box = object->AddComponent<engine::BoxCollider>();
    box->SetSize(Vector3(1, 2, 4));
    box->SetCenter(Vector3(0, 0, 1));
    // Local x (scaled to 2) turns onto world z, local z onto world x; the centre moves 1 along world x.
    ExpectBounds(box->bounds(), Vector3(11, 0, 0), Vector3(4, 2, 2), "box");

    auto* sphere = object->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(0.5f);
    ExpectBounds(sphere->bounds(), Vector3(10, 0, 0), Vector3(2, 2, 2), "sphere scaled by its largest axis");

    auto* capsule = object->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.25f);
    capsule->SetHeight(3.0f);
    capsule->SetDirection(1);
    // Unlike the sphere, the capsule's bounds scale axis by axis: 0.5 m across doubles only along
    // local x, which lies on world z, so z is 1 and x stays 0.5.
    ExpectBounds(capsule->bounds(), Vector3(10, 0, 0), Vector3(0.5f, 3, 1), "capsule");

    auto* mesh = object->AddComponent<engine::MeshCollider>();
    mesh->SetMesh({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 3)}, {0, 1, 2});
    // Local x = 1 scales to 2 and turns onto world -z, local z = 3 onto world +x: x runs 10 to 13,
    // y 0 to 1, z -2 to 0.
    ExpectBounds(mesh->bounds(), Vector3(11.5f, 0.5f, -1), Vector3(3, 1, 2), "mesh");

    box->SetEnabled(false);
    EXPECT_EQ(box->bounds(), Bounds());
    object->SetActive(false);
    EXPECT_EQ(sphere->bounds(), Bounds());
}

TEST_F(ColliderTest, ShapeChangesAndMeshCollidersTakePartInQueries) {
    auto* box = busgame::test::MakeBox("Box", Vector3::zero(), Vector3::one());
    // The ray falls at z = 1.5. The unit box reaches z = 0.5, size 4 reaches 2 and scale 0.5
    // brings that back to 1: miss, hit, miss. The ground is made only afterwards, as it would
    // catch this ray.
    EXPECT_FALSE(engine::Physics::Raycast(Vector3(0, 5, 1.5f), Vector3(0, -1, 0)));
    box->SetSize(Vector3(1, 1, 4));
    EXPECT_TRUE(engine::Physics::Raycast(Vector3(0, 5, 1.5f), Vector3(0, -1, 0)));
    box->transform().SetLocalScale(Vector3(1, 1, 0.5f));
    EXPECT_FALSE(engine::Physics::Raycast(Vector3(0, 5, 1.5f), Vector3(0, -1, 0)));

    // A ground made of two triangles, exact as a static mesh; a broken one takes no part.
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->transform().SetPosition(Vector3(0, -10, 0));
    auto* mesh = ground->AddComponent<engine::MeshCollider>();
    mesh->SetMesh({Vector3(-5, 0, -5), Vector3(5, 0, -5), Vector3(5, 0, 5), Vector3(-5, 0, 5)}, {0, 2, 1, 0, 3, 2});
    engine::RaycastHit hit;
    // x = z lies on the diagonal both triangles share, so a gap along that edge would let the ray
    // through.
    ASSERT_TRUE(engine::Physics::Raycast(Vector3(3, 0, 3), Vector3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider(), mesh);
    EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    // Index 7 is beyond the two vertices. The bad mesh replaces the good one, so the ray that hit
    // before finds nothing.
    mesh->SetMesh({Vector3(-5, 0, -5), Vector3(5, 0, -5)}, {0, 1, 7});
    EXPECT_FALSE(mesh->HasValidMesh());
    EXPECT_FALSE(engine::Physics::Raycast(Vector3(3, 0, 3), Vector3(0, -1, 0)));
}

TEST_F(ColliderTest, ConvexMeshOnABodyRestsOnTheGround) {
    busgame::test::MakeBox("Ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    engine::GameObject* rock = engine::GameObject::Create("Rock");
    rock->transform().SetPosition(Vector3(0, 3, 0));
    rock->AddComponent<engine::Rigidbody>();
    auto* mesh = rock->AddComponent<engine::MeshCollider>();
    // A unit cube's corners, without triangles of their own use: the hull is what collides.
    std::vector<Vector3> corners;
    // Bits 0, 1 and 2 of i pick the signs of x, y and z: i = 5 gives (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i) corners.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
    // Both triangles stand upright, at z = -0.5 and z = 0.5; the bottom face the rock lands on
    // exists only in the hull.
    mesh->SetMesh(corners, {0, 1, 2, 4, 5, 6});
    mesh->SetConvex(true);
    StepSeconds(3.0f);
    EXPECT_NEAR(rock->transform().position().y, 0.5f, 0.06f);
}

}  // namespace
