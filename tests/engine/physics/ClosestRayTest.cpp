// The closed-form ray test gives Bullet's own answer: the same object, part, distance and normal.
#include "engine/physics/ClosestRay.hpp"

#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

namespace {

// Casts the same rays through engine::bullet::ClosestRay and Bullet's own rayTest in one world and
// compares the answers. The fixture owns the world and, through Add, the shapes and objects in it;
// AcceptAll filters the engine's side and BulletClosest collects the reference answer. One test
// sweeps a row of mixed shapes, the other covers the filter and a ray that starts inside a box.
struct AcceptAll final : engine::bullet::RayFilter {
    const btCollisionObject* skip = nullptr;
    bool Accepts(const btCollisionObject& object) const override { return &object != skip; }
};

/// Bullet's closest hit, with the compound part it came from.
struct BulletClosest final : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& ray, bool normalInWorld) override {
        // Bullet marks a compound's child with shape part -1 and its index in the triangle index;
        // a mesh hit carries a real part number and a plain convex shape no info, so both give -1.
        // Writing it on every call lets a nearer plain hit clear the index left by a farther
        // compound.
        child = ray.m_localShapeInfo && ray.m_localShapeInfo->m_shapePart == -1 ? ray.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(ray, normalInWorld);
    }
    int child = -1;
};

class ClosestRayTest : public ::testing::Test {
protected:
    ClosestRayTest() : dispatcher(&config), world(&dispatcher, &broadphase, &config) {}
    ~ClosestRayTest() override {
        // The world's destructor still visits the objects registered in it, yet the objects vector
        // is destroyed before the world, so they are taken out first.
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }

    // Takes ownership of the shape, but not of a compound's children or a mesh's triangles, which
    // the caller puts into shapes and meshes. The returned pointer survives later calls, as the
    // vector holds pointers and not the objects themselves.
    btCollisionObject* Add(btCollisionShape* shape, const btTransform& pose) {
        shapes.emplace_back(shape);
        objects.push_back(std::make_unique<btCollisionObject>());
        objects.back()->setCollisionShape(shape);
        objects.back()->setWorldTransform(pose);
        world.addCollisionObject(objects.back().get());
        return objects.back().get();
    }

    // Order matters: the world is built on the three members before it, and destruction runs
    // backwards, so objects go before their shapes and shapes before the triangle data they read.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld world;
    std::vector<std::unique_ptr<btStridingMeshInterface>> meshes;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
};

TEST_F(ClosestRayTest, MatchesBulletOnEveryShapeAndPose) {
    const btQuaternion tilted(btVector3(1, 0.3f, 0.2f).normalized(), 0.4f);
    // A wide thin slab (the ground), a tilted box, a sphere, a compound of two boxes, a capsule and a
    // triangle mesh (both answered by Bullet itself).
    Add(new btBoxShape(btVector3(400, 0.5f, 400)), btTransform(btQuaternion::getIdentity(), btVector3(0, -0.55f, 0)));
    Add(new btBoxShape(btVector3(1, 0.5f, 2)), btTransform(tilted, btVector3(10, 1, 0)));
    Add(new btSphereShape(1.5f), btTransform(btQuaternion::getIdentity(), btVector3(20, 1, 0)));
    auto* compound = new btCompoundShape();
    shapes.emplace_back(new btBoxShape(btVector3(1, 1, 1)));
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 0)), shapes.back().get());
    shapes.emplace_back(new btBoxShape(btVector3(0.5f, 0.5f, 0.5f)));
    compound->addChildShape(btTransform(tilted, btVector3(0, 2.5f, 0)), shapes.back().get());
    Add(compound, btTransform(btQuaternion(btVector3(0, 1, 0), 0.7f), btVector3(30, 1, 0)));
    Add(new btCapsuleShape(0.5f, 2), btTransform(btQuaternion::getIdentity(), btVector3(40, 1.5f, 0)));
    auto* mesh = new btTriangleMesh();
    meshes.emplace_back(mesh);
    mesh->addTriangle(btVector3(-2, 3, -2), btVector3(2, 3, -2), btVector3(0, 3.5f, 2));
    Add(new btBvhTriangleMeshShape(mesh, true), btTransform(btQuaternion::getIdentity(), btVector3(50, 0, 0)));

    AcceptAll all;
    int hits = 0;
    for (float x = -3.0f; x <= 53.0f; x += 0.37f) {
        // The first two directions drop 6 m to y = -1 and cross the slab's top at -0.05; the third
        // stops at y = 1 and hits only what stands higher, which gives misses to compare as well.
        for (const btVector3& dir : {btVector3(0, -6, 0), btVector3(0.8f, -6, 0.5f), btVector3(-2, -4, 1)}) {
            const btVector3 from(x, 5, 0.3f);
            const btVector3 to = from + dir;
            SCOPED_TRACE(testing::Message() << "x=" << x << " dir=(" << dir.x() << "," << dir.y() << "," << dir.z() << ")");
            BulletClosest expected(from, to);
            world.rayTest(from, to, expected);
            engine::bullet::RayHit hit;
            const bool found = engine::bullet::ClosestRay(world, from, to, all, hit);
            ASSERT_EQ(found, expected.hasHit());
            if (!found) continue;
            ++hits;
            EXPECT_EQ(hit.object, expected.m_collisionObject);
            EXPECT_EQ(hit.childIndex, expected.child);
            EXPECT_NEAR(hit.fraction, expected.m_closestHitFraction, 2e-3f);
            EXPECT_NEAR(hit.point.distance(expected.m_hitPointWorld), 0.0f, 2e-2f);
            // Bullet's cast finds a curved surface's normal only to a few degrees.
            EXPECT_GT(hit.normal.dot(expected.m_hitNormalWorld.normalized()), 0.995f);
        }
    }
    // 152 start positions with two rays each that must reach the slab already make 304 hits.
    EXPECT_GT(hits, 300);
}

TEST_F(ClosestRayTest, FilterSkipsObjectsAndARayStartingInsideIsBulletsCall) {
    btCollisionObject* roof = Add(new btBoxShape(btVector3(2, 0.5f, 2)), btTransform(btQuaternion::getIdentity(), btVector3(0, 3, 0)));
    btCollisionObject* ground = Add(new btBoxShape(btVector3(5, 0.5f, 5)), btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    AcceptAll all;
    engine::bullet::RayHit hit;
    // The ray meets the roof's top at y = 3.5, a quarter of its way down, before the ground's at
    // 0, so the nearer box must win.
    ASSERT_TRUE(engine::bullet::ClosestRay(world, btVector3(0, 5, 0), btVector3(0, -1, 0), all, hit));
    EXPECT_EQ(hit.object, roof);
    AcceptAll notRoof;
    notRoof.skip = roof;
    ASSERT_TRUE(engine::bullet::ClosestRay(world, btVector3(0, 5, 0), btVector3(0, -1, 0), notRoof, hit));
    EXPECT_EQ(hit.object, ground);
    EXPECT_NEAR(hit.point.y(), 0.0f, 1e-4f);

    // From inside the roof: whatever Bullet says.
    BulletClosest expected(btVector3(0, 3, 0), btVector3(0, -1, 0));
    world.rayTest(btVector3(0, 3, 0), btVector3(0, -1, 0), expected);
    const bool found = engine::bullet::ClosestRay(world, btVector3(0, 3, 0), btVector3(0, -1, 0), all, hit);
    ASSERT_EQ(found, expected.hasHit());
    if (found) {
        EXPECT_EQ(hit.object, expected.m_collisionObject);
    }
}

}  // namespace
