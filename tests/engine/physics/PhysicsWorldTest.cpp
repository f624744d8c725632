// The world's bookkeeping: colliders follow moves, reparenting and reshaping made between steps, bodies
// that come and go take their colliders along, and removed colliders leave no trace.
#include "engine/physics/PhysicsWorld.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsTestScene.hpp"
#include "support/EngineFixture.hpp"

namespace {

using busgame::test::MakeBody;
using busgame::test::MakeBox;
using engine::Vector3;

class PhysicsWorldTest : public busgame::test::EngineFixture {
protected:
    /// The height of the first top face under (x, z), straight down from 50 m; NaN when nothing is there.
    static float TopAt(float x, float z) {
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(Vector3(x, 50, z), Vector3(0, -1, 0), hit)) return std::nanf("");
        return hit.point.y;
    }

    /// Steps once and drops a body at (x, z): how far it falls before it rests on what is there.
    float RestingHeightOfBodyDroppedAt(float x, float z) {
        engine::Rigidbody* body = MakeBody("Probe", Vector3(x, 8, z), false, true);
        StepSeconds(3.0f);
        const float y = body->transform().position().y - 0.5f;
        engine::DestroyImmediate(&body->gameObject());
        return y;
    }
};

// Every kind of change made to a static collider's hierarchy between steps is seen by the next step,
// both by queries and by the bodies that land on it.
TEST_F(PhysicsWorldTest, StaticColliderIsSeenWhereItsHierarchyPutItAtTheNextStep) {
    struct Case {
        const char* name;
        std::function<void(engine::GameObject& holder, engine::GameObject& slab)> change;
        Vector3 probe;  ///< where to look (x, unused, z)
        float top;      ///< expected top face height there
    };
    const std::vector<Case> cases = {
        {"moved itself", [](engine::GameObject&, engine::GameObject& slab) { slab.transform().SetPosition(Vector3(20, 1, 0)); }, {20, 0, 0}, 1.5f},
        {"its parent moved", [](engine::GameObject& holder, engine::GameObject&) { holder.transform().SetPosition(Vector3(0, 2, 20)); },
         {0, 0, 20}, 2.5f},
        {"its parent stood up", [](engine::GameObject& holder, engine::GameObject&) {
             holder.transform().SetRotation(engine::Quaternion::Euler(90, 0, 0));
         }, {0, 0, 0}, 2.0f},
        {"its parent scaled", [](engine::GameObject& holder, engine::GameObject&) { holder.transform().SetLocalScale(Vector3(1, 4, 1)); },
         {0, 0, 0}, 2.0f},
        {"re-parented under a raised holder", [](engine::GameObject&, engine::GameObject& slab) {
             engine::GameObject* raised = engine::GameObject::Create("Raised");
             raised->transform().SetPosition(Vector3(-20, 3, 0));
             slab.transform().SetParent(&raised->transform(), false);
         }, {-20, 0, 0}, 3.5f},
        {"reshaped", [](engine::GameObject&, engine::GameObject& slab) { slab.GetComponent<engine::BoxCollider>()->SetSize(Vector3(4, 5, 4)); },
         {0, 0, 0}, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* holder = engine::GameObject::Create("Holder");
        engine::BoxCollider* slab = MakeBox("Slab", Vector3::zero(), Vector3(4, 1, 4));
        slab->transform().SetParent(&holder->transform(), false);
        Step(3);
        ASSERT_NEAR(TopAt(0, 0), 0.5f, 1e-3f);
        c.change(*holder, slab->gameObject());
        EXPECT_NEAR(TopAt(c.probe.x, c.probe.z), c.top, 1e-3f) << "query";
        EXPECT_NEAR(RestingHeightOfBodyDroppedAt(c.probe.x, c.probe.z), c.top, 0.05f) << "body";
        engine::DestroyImmediate(&slab->gameObject());
        engine::DestroyImmediate(holder);
        for (engine::GameObject* raised = engine::GameObject::Find("Raised"); raised; raised = engine::GameObject::Find("Raised")) {
            engine::DestroyImmediate(raised);
        }
        Step();
        EXPECT_TRUE(std::isnan(TopAt(0, 0))) << "nothing left";
    }
}

// A collider follows the body it belongs to now: one added to its parent later, another it is moved
// under, none when the body goes.
TEST_F(PhysicsWorldTest, ColliderJoinsTheBodyItsHierarchyHasNowAndStaysWhenTheBodyGoes) {
    MakeBox("Ground", Vector3(0, -0.5f, 0), Vector3(100, 1, 100));
    engine::GameObject* cart = engine::GameObject::Create("Cart");
    cart->transform().SetPosition(Vector3(0, 5, 0));
    engine::BoxCollider* part = MakeBox("Part", Vector3::zero(), Vector3::one());
    part->transform().SetParent(&cart->transform(), false);
    StepSeconds(0.5f);
    EXPECT_NEAR(part->transform().position().y, 5.0f, 1e-4f) << "static while no body holds it";

    cart->AddComponent<engine::Rigidbody>();
    StepSeconds(3.0f);
    EXPECT_NEAR(part->transform().position().y, 0.5f, 0.05f) << "fell with the body added to its parent";

    engine::Rigidbody* other = MakeBody("Other", Vector3(10, 8, 0), true);
    part->transform().SetParent(&other->transform(), false);
    StepSeconds(0.5f);
    EXPECT_NEAR(part->transform().position().y, 8.0f, 1e-4f) << "held by the kinematic body it moved under";
    other->transform().SetPosition(Vector3(10, 12, 0));
    Step();
    EXPECT_NEAR(TopAt(10, 0), 12.5f, 1e-3f) << "its collider went along with the moved body";

    engine::DestroyImmediate(other);
    StepSeconds(0.5f);
    EXPECT_NEAR(TopAt(10, 0), 12.5f, 1e-3f) << "a static collider once its body is gone";
}

// Destroying many colliders in any order leaves the others working and in place.
TEST_F(PhysicsWorldTest, DestroyedCollidersLeaveTheRestInPlace) {
    std::vector<engine::BoxCollider*> boxes;
    for (int i = 0; i < 40; ++i) boxes.push_back(MakeBox("Box" + std::to_string(i), Vector3(3.0f * i, 0, 0), Vector3::one()));
    Step();
    for (int i = 0; i < 40; i += 3) engine::DestroyImmediate(&boxes[i]->gameObject());
    engine::DestroyImmediate(&boxes[38]->gameObject());
    boxes[10]->transform().SetPosition(Vector3(30, 2, 0));
    Step();
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        const bool gone = i % 3 == 0 || i == 38;
        if (gone) EXPECT_TRUE(std::isnan(TopAt(3.0f * i, 0)));
        else EXPECT_NEAR(TopAt(3.0f * i, 0), i == 10 ? 2.5f : 0.5f, 0.02f);  // queries use Bullet's own cast
    }
}

}  // namespace
