// Scene queries: rays, sphere casts, line casts and overlaps with layer masks and triggers.
#include "engine/physics/Physics.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/PhysicsTestScene.hpp"
#include "support/EngineFixture.hpp"

namespace {

using busgame::test::MakeBody;
using busgame::test::MakeBox;
using engine::LayerMask;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::Vector3;

// Casts rays, spheres and lines along a row of four boxes and compares the names of what they hit
// with what the mask and trigger setting let through. The fixture builds the row before each test;
// the cast results go through Names, which keeps their order, so the nearest-first order is
// checked too. Later tests move, disable or destroy objects and query again without stepping the
// engine, so a query has to reflect the scene as it stands at the call.
std::vector<std::string> Names(const std::vector<engine::RaycastHit>& hits) {
    std::vector<std::string> names;
    for (const auto& h : hits) names.push_back(h.collider()->gameObject().name());
    return names;
}

/// Along +x from the origin: a wall on "Player" at 5, a trigger on "Roof" at 10, a box on "Ignore Raycast"
/// at 15 and a wall on "Default" at 20, all 1 m thick and 2 m tall, standing on nothing.
class PhysicsQueryTest : public busgame::test::EngineFixture {
protected:
    // A box 1 m thick has its faces half a metre either side of its centre, so Bus spans x 4.5 to
    // 5.5 and RoofZone 9.5 to 10.5. The heights run from y -1 to 1. The distances in the tests
    // below are worked out from these faces.
    PhysicsQueryTest() {
        MakeBox("Bus", Vector3(5, 0, 0), Vector3(1, 2, 2), false, "Player");
        MakeBox("RoofZone", Vector3(10, 0, 0), Vector3(1, 2, 2), true, "Roof");
        MakeBox("Hidden", Vector3(15, 0, 0), Vector3(1, 2, 2), false, "Ignore Raycast");
        MakeBox("Wall", Vector3(20, 0, 0), Vector3(1, 2, 2), false, "Default");
    }
};

TEST_F(PhysicsQueryTest, RaysAndSphereCastsHonourMasksAndTriggers) {
    const int all = Physics::AllLayers;
    const int roof = LayerMask::GetMask("Roof");
    const int defaults = Physics::DefaultRaycastLayers;
    struct Case {
        const char* what;
        bool sphere;
        // At 1.3 a ray clears the box tops at y = 1, while a sphere of radius 0.5 reaches down to
        // 0.8 and touches them.
        float offsetY;  // the cast runs at this height
        // A limit of 9 lets the ray reach the Bus face at 4.5 but ends it before the RoofZone face
        // at 9.5.
        float maxDistance;
        int mask;
        // The UseGlobal rows expect RoofZone whenever the mask admits it, so the global setting in
        // force here must report triggers.
        QueryTriggerInteraction query;
        // Nearest first; an empty list means that both the all-hits cast and the single-hit cast
        // must find nothing.
        std::vector<std::string> hits;
    };
    const Case cases[] = {
        {"all layers", false, 0, Physics::Infinity, all, QueryTriggerInteraction::UseGlobal,
         {"Bus", "RoofZone", "Hidden", "Wall"}},
        {"default mask skips Ignore Raycast", false, 0, Physics::Infinity, defaults,
         QueryTriggerInteraction::UseGlobal, {"Bus", "RoofZone", "Wall"}},
        {"ignoring triggers", false, 0, Physics::Infinity, defaults, QueryTriggerInteraction::Ignore, {"Bus", "Wall"}},
        {"roof only", false, 0, Physics::Infinity, roof, QueryTriggerInteraction::Collide, {"RoofZone"}},
        {"roof only, triggers ignored", false, 0, Physics::Infinity, roof, QueryTriggerInteraction::Ignore, {}},
        {"short ray", false, 0, 9.0f, all, QueryTriggerInteraction::UseGlobal, {"Bus"}},
        {"ray above the boxes", false, 1.3f, Physics::Infinity, all, QueryTriggerInteraction::UseGlobal, {}},
        {"sphere above the boxes reaches down", true, 1.3f, Physics::Infinity, all, QueryTriggerInteraction::UseGlobal,
         {"Bus", "RoofZone", "Hidden", "Wall"}},
        {"sphere with a mask", true, 1.3f, Physics::Infinity, LayerMask::GetMask("Default", "Player"),
         QueryTriggerInteraction::UseGlobal, {"Bus", "Wall"}},
    };
    for (const Case& c : cases) {
        const Vector3 origin(0, c.offsetY, 0);
        const auto hits = c.sphere ? Physics::SphereCastAll(origin, 0.5f, Vector3(1, 0, 0), c.maxDistance, c.mask, c.query)
                                   : Physics::RaycastAll(origin, Vector3(1, 0, 0), c.maxDistance, c.mask, c.query);
        EXPECT_EQ(Names(hits), c.hits) << c.what;

        // The single-hit overload runs with the same arguments and must agree with the front of
        // the list above.
        engine::RaycastHit first;
        const bool any = c.sphere ? Physics::SphereCast(origin, 0.5f, Vector3(1, 0, 0), first, c.maxDistance, c.mask, c.query)
                                  : Physics::Raycast(origin, Vector3(1, 0, 0), first, c.maxDistance, c.mask, c.query);
        // A mismatch ends the test here, so front() below is never called on an empty list.
        ASSERT_EQ(any, !c.hits.empty()) << c.what;
        if (any) {
            EXPECT_EQ(first.collider()->gameObject().name(), c.hits.front()) << c.what;
        }
    }
}

TEST_F(PhysicsQueryTest, RayHitCarriesPointNormalDistanceAndTheBodysTransform) {
    engine::RaycastHit hit;
    // The direction is 2 units long, yet the distance expected is in metres: 5 - 0.5 = 4.5. The
    // direction must therefore not scale the result.
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3(2, 0, 0), hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    // A collider without a body gives a null rigidbody, and the hit then falls back to the
    // collider's own transform.
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_EQ(hit.transform(), &hit.collider()->transform());

    // A collider on a child of a body: the hit names the child collider and the body's transform.
    engine::GameObject* car = engine::GameObject::Create("Car");
    car->transform().SetPosition(Vector3(0, 0, 10));
    auto* body = car->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    engine::GameObject* bumper = engine::GameObject::Create("Bumper", &car->transform());
    bumper->transform().SetLocalPosition(Vector3(0, 0, -2));
    auto* box = bumper->AddComponent<engine::BoxCollider>();
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 2), Vector3(0, 0, 1), hit, 100.0f));
    EXPECT_EQ(hit.collider(), box);
    EXPECT_EQ(hit.rigidbody(), body);
    EXPECT_EQ(hit.transform(), &car->transform());
    // The bumper sits at z = 10 - 2 = 8 with its near face at 7.5, which is 5.5 from the start at
    // z = 2.
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);

    // A stored hit does not dangle once its collider is gone.
    engine::DestroyImmediate(bumper);
    EXPECT_EQ(hit.collider(), nullptr);
    // The car and its body still exist, but the transform is reached through the collider's hit
    // and goes null with it.
    EXPECT_EQ(hit.transform(), nullptr);
}

TEST_F(PhysicsQueryTest, LinecastIgnoresTriggersAndStopsAtItsEnd) {
    // This segment crosses only the RoofZone trigger, so it is clear by default and blocked once
    // triggers are asked for.
    EXPECT_FALSE(Physics::Linecast(Vector3(8, 0, 0), Vector3(12, 0, 0)));
    EXPECT_TRUE(Physics::Linecast(Vector3(8, 0, 0), Vector3(12, 0, 0), Physics::AllLayers, QueryTriggerInteraction::Collide));
    engine::RaycastHit hit;
    ASSERT_TRUE(Physics::Linecast(Vector3(0, 0, 0), Vector3(30, 0, 0), hit));
    EXPECT_EQ(hit.collider()->gameObject().name(), "Bus");
    // The line ends at 4, half a metre short of the Bus face at 4.5.
    EXPECT_FALSE(Physics::Linecast(Vector3(0, 0, 0), Vector3(4, 0, 0)));
    // A line that starts inside a collider does not report it.
    ASSERT_TRUE(Physics::Linecast(Vector3(5, 0, 0), Vector3(30, 0, 0), hit));
    // Hidden at 15 stands before Wall and is passed over as well, so the default mask has to leave
    // out Ignore Raycast.
    EXPECT_EQ(hit.collider()->gameObject().name(), "Wall");
}

TEST_F(PhysicsQueryTest, OverlapSphereFindsTouchingCollidersByMask) {
    auto names = [](const std::vector<engine::Collider*>& found) {
        std::vector<std::string> out;
        for (auto* c : found) out.push_back(c->gameObject().name());
        // Sorting makes the comparison independent of the order in which overlaps are reported, so
        // expected names are listed alphabetically.
        std::sort(out.begin(), out.end());
        return out;
    };
    using Strings = std::vector<std::string>;
    // From x = 7.5 the nearest faces, Bus at 5.5 and RoofZone at 9.5, are both 2 m away: a radius
    // of 2.1 touches both and 1.9 touches neither.
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(7.5f, 0, 0), 2.1f)), (Strings{"Bus", "RoofZone"}));
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(7.5f, 0, 0), 1.9f)), Strings{});
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(7.5f, 0, 0), 2.1f, LayerMask::GetMask("Player"))), Strings{"Bus"});
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(7.5f, 0, 0), 2.1f, Physics::AllLayers, QueryTriggerInteraction::Ignore)),
              Strings{"Bus"});
    // A sphere wholly inside a box finds it.
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(20, 0, 0), 0.1f)), Strings{"Wall"});
}

TEST_F(PhysicsQueryTest, QueriesSeeMovedDisabledAndDeactivatedCollidersAtOnce) {
    engine::GameObject* bus = engine::GameObject::Find("Bus");
    // The lifted box spans y 9 to 11, out of the ray's way, and no step is run before the query.
    bus->transform().SetPosition(Vector3(5, 10, 0));
    engine::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3(1, 0, 0), hit, 100.0f, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider()->gameObject().name(), "Wall");
    engine::GameObject::Find("Wall")->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3(1, 0, 0), 100.0f, Physics::DefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore));
    // Bus goes back into the ray's path before it is disabled, so the miss below can only come
    // from the disabled collider.
    bus->transform().SetPosition(Vector3(5, 0, 0));
    bus->GetComponent<engine::Collider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3(1, 0, 0), 100.0f, Physics::DefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore));
    // A direction of zero length is reported as a miss.
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::zero(), hit));
}

}  // namespace
