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

// After many steps in which nothing moved and every body slept, one change made between two steps is
// seen by the next one, whichever way it was made.
TEST_F(PhysicsWorldTest, AChangeAfterAQuietSpellIsSeenAtTheNextStep) {
    struct Case {
        const char* name;
        std::function<void(engine::GameObject& holder, engine::Rigidbody& box)> change;
        float x;    ///< where to look, on the x axis
        float top;  ///< expected top face height there (NaN: nothing)
    };
    const std::vector<Case> cases = {
        {"sleeping box placed by its local position", [](engine::GameObject&, engine::Rigidbody& box) {
             box.transform().SetLocalPosition(Vector3(20, 0.5f, 0));
         }, 20, 1.0f},
        {"slab's parent placed by its local position", [](engine::GameObject& holder, engine::Rigidbody&) {
             holder.transform().SetLocalPosition(Vector3(-20, 2, 0));
         }, -20, 2.5f},
        {"slab's parent rotated in place", [](engine::GameObject& holder, engine::Rigidbody&) {
             holder.transform().Rotate(Vector3(90, 0, 0));
         }, -10, 2.0f},
        {"slab's parent switched off", [](engine::GameObject& holder, engine::Rigidbody&) { holder.SetActive(false); },
         -10, std::nanf("")},
        {"slab's parent's children detached, then the parent moved", [](engine::GameObject& holder, engine::Rigidbody&) {
             holder.transform().DetachChildren();
             holder.transform().SetPosition(Vector3(-30, 0, 0));
         }, -10, 0.5f},
        {"sleeping box moved under the slab's parent", [](engine::GameObject& holder, engine::Rigidbody& box) {
             box.transform().SetParent(&holder.transform(), false);
             box.transform().SetLocalPosition(Vector3(0, 3, 0));
         }, -10, 3.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::BoxCollider* ground = MakeBox("Ground", Vector3(0, -0.5f, 0), Vector3(8, 1, 8));
        engine::GameObject* holder = engine::GameObject::Create("Holder");
        holder->transform().SetPosition(Vector3(-10, 0, 0));
        engine::BoxCollider* slab = MakeBox("Slab", Vector3::zero(), Vector3(4, 1, 4));
        slab->transform().SetParent(&holder->transform(), false);
        engine::Rigidbody* box = MakeBody("Box", Vector3(0, 0.5f, 0), false, true);
        StepSeconds(4.0f);
        ASSERT_TRUE(box->IsSleeping());
        ASSERT_NEAR(TopAt(-10, 0), 0.5f, 1e-3f);
        c.change(*holder, *box);
        Step();
        const float top = TopAt(c.x, 0);
        if (std::isnan(c.top)) EXPECT_TRUE(std::isnan(top)) << top;
        else EXPECT_NEAR(top, c.top, 0.02f);
        for (engine::GameObject* object : {&ground->gameObject(), holder, &slab->gameObject(), &box->gameObject()}) {
            engine::Destroy(object);
        }
        Step();
    }
}

// Bodies that go one after another, each with a part and a trigger of its own, leave every collider of
// theirs behind as a static one, and no collider of another body.
TEST_F(PhysicsWorldTest, BodiesThatGoLeaveTheirOwnCollidersAsStaticOnes) {
    MakeBox("Ground", Vector3(0, -0.5f, 0), Vector3(200, 1, 200));
    std::vector<engine::GameObject*> carts;
    for (int i = 0; i < 6; ++i) {
        engine::Rigidbody* body = MakeBody("Cart" + std::to_string(i), Vector3(10.0f * i, 0.5f, 0), false, true);
        engine::BoxCollider* part = MakeBox("Part", Vector3(10.0f * i, 1.5f, 0), Vector3::one());
        part->transform().SetParent(&body->transform());
        engine::BoxCollider* sensor = MakeBox("Sensor", Vector3(10.0f * i, 0.5f, 5), Vector3::one(), true);
        sensor->transform().SetParent(&body->transform());
        carts.push_back(&body->gameObject());
    }
    StepSeconds(1.0f);
    engine::DestroyImmediate(&carts[2]->transform().Find("Part")->gameObject());  // a part gone before its body
    for (int i : {4, 1, 2, 5}) engine::DestroyImmediate(carts[static_cast<std::size_t>(i)]->GetComponent<engine::Rigidbody>());
    // Lifted by 5 m: carts with a body fall back, the colliders of the bodies gone stay up.
    for (engine::GameObject* cart : carts) cart->transform().Translate(Vector3(0, 5, 0), engine::Space::World);
    StepSeconds(3.0f);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const float x = 10.0f * i;
        const bool bodyGone = i == 1 || i == 2 || i == 4 || i == 5;
        const float top = (i == 2 ? 1.0f : 2.0f) + (bodyGone ? 5.0f : 0.0f);
        EXPECT_NEAR(TopAt(x, 0), top, 0.05f) << "cart and part";
        engine::RaycastHit hit;
        ASSERT_TRUE(engine::Physics::Raycast(Vector3(x, 50, 5), Vector3(0, -1, 0), hit, 100.0f,
                                             engine::Physics::DefaultRaycastLayers, engine::QueryTriggerInteraction::Ignore));
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f) << "the sensor stays a trigger";
        ASSERT_TRUE(engine::Physics::Raycast(Vector3(x, 50, 5), Vector3(0, -1, 0), hit, 100.0f,
                                             engine::Physics::DefaultRaycastLayers, engine::QueryTriggerInteraction::Collide));
        EXPECT_NEAR(hit.point.y, bodyGone ? 6.0f : 1.0f, 0.05f) << "the sensor where its cart is";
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
