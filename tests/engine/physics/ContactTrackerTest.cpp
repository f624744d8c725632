// Trigger and collision events: enter, stay, exit, dropped participants, closed portals, layer rules.
#include "engine/physics/ContactTracker.hpp"

#include <gtest/gtest.h>

#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/PhysicsTestScene.hpp"
#include "support/EngineFixture.hpp"

namespace {

using busgame::test::MakeBody;
using busgame::test::MakeBox;
using busgame::test::PhysicsRecorder;
using engine::Vector3;
using Strings = std::vector<std::string>;

class ContactTrackerTest : public busgame::test::EngineFixture {
protected:
    /// A trigger volume 2 m wide at the origin and a kinematic unit box with recorders on both.
    void MakeTriggerAndBody(Vector3 bodyAt) {
        trigger = MakeBox("Zone", Vector3::zero(), Vector3(2, 2, 2), true);
        zoneLog = trigger->gameObject().AddComponent<PhysicsRecorder>();
        body = MakeBody("Bus", bodyAt, true);
        busLog = body->gameObject().AddComponent<PhysicsRecorder>();
    }

    engine::BoxCollider* trigger = nullptr;
    engine::Rigidbody* body = nullptr;
    PhysicsRecorder* zoneLog = nullptr;
    PhysicsRecorder* busLog = nullptr;
};

TEST_F(ContactTrackerTest, TriggerReportsEnterStayAndExitToBothSides) {
    MakeTriggerAndBody(Vector3(-5, 0, 0));
    // The body moves 0.1 m a frame through the volume along x, by its Transform.
    for (int frame = 0; frame < 100; ++frame) {
        body->transform().SetPosition(Vector3(-5.0f + 0.1f * frame, 0, 0));
        Step();
    }
    EXPECT_EQ(zoneLog->Changes(), (Strings{"Zone TriggerEnter Bus", "Zone TriggerExit Bus"}));
    EXPECT_EQ(busLog->Changes(), (Strings{"Bus TriggerEnter Zone", "Bus TriggerExit Zone"}));
    EXPECT_GT(zoneLog->Count("TriggerStay"), 5);
    EXPECT_EQ(zoneLog->Count("Collision"), 0);
}

TEST_F(ContactTrackerTest, NoEventsWithoutARigidBodyOnEitherSide) {
    MakeBox("Zone", Vector3::zero(), Vector3(2, 2, 2), true)->gameObject().AddComponent<PhysicsRecorder>();
    auto* wall = MakeBox("Wall", Vector3::zero(), Vector3::one());
    auto* log = wall->gameObject().AddComponent<PhysicsRecorder>();
    Step(10);
    EXPECT_TRUE(log->events.empty());
}

TEST_F(ContactTrackerTest, ReactivatedTriggerEntersAgainWithoutAnExitInBetween) {
    MakeTriggerAndBody(Vector3::zero());
    Step(5);
    trigger->gameObject().SetActive(false);
    Step(5);
    trigger->gameObject().SetActive(true);
    Step(5);
    EXPECT_EQ(busLog->Changes(), (Strings{"Bus TriggerEnter Zone", "Bus TriggerEnter Zone"}));

    // Disabling the collider itself works the same way.
    trigger->SetEnabled(false);
    Step(5);
    trigger->SetEnabled(true);
    Step(5);
    EXPECT_EQ(busLog->Count("TriggerEnter"), 3);
    EXPECT_EQ(busLog->Count("TriggerExit"), 0);
}

TEST_F(ContactTrackerTest, DestroyedParticipantIsDroppedWithoutExit) {
    MakeTriggerAndBody(Vector3::zero());
    Step(5);
    engine::Destroy(&body->gameObject());
    Step(10);
    EXPECT_EQ(zoneLog->Changes(), (Strings{"Zone TriggerEnter Bus"}));

    // Destroyed from inside a callback, at once: the other side's delivery is skipped, nothing breaks.
    auto* second = MakeBody("Second", Vector3::zero(), true);
    struct Destroyer : engine::Behaviour, engine::PhysicsCallbacks {
        void OnTriggerEnter(engine::Collider& other) override { engine::DestroyImmediate(&other.gameObject()); }
    };
    trigger->gameObject().AddComponent<Destroyer>();
    Step(10);
    (void)second;
    EXPECT_EQ(zoneLog->Changes(), (Strings{"Zone TriggerEnter Bus", "Zone TriggerEnter Second"}));
    EXPECT_EQ(engine::GameObject::Find("Second"), nullptr);
}

TEST_F(ContactTrackerTest, DisabledBehaviourHearsNothing) {
    MakeTriggerAndBody(Vector3::zero());
    zoneLog->SetEnabled(false);
    Step(5);
    EXPECT_TRUE(zoneLog->events.empty());
    EXPECT_FALSE(busLog->events.empty());
}

// A closed portal is a solid wall: the moving bus stops at it and hears no trigger; an open one is a
// trigger it drives through, entering and leaving.
TEST_F(ContactTrackerTest, ClosedPortalBlocksAndOpenPortalLetsThrough) {
    struct Case {
        bool open;
        bool passes;
        Strings events;
    };
    const Case cases[] = {
        {false, false, {"Bus CollisionEnter Portal"}},
        {true, true, {"Bus TriggerEnter Portal", "Bus TriggerExit Portal"}},
    };
    for (const Case& c : cases) {
        RestartEngine();
        auto* portal = MakeBox("Portal", Vector3(0, 0, 5), Vector3(6, 4, 1), true);
        portal->SetIsTrigger(true);
        if (!c.open) portal->SetIsTrigger(false);  // what closing a gate does
        engine::Rigidbody* bus = MakeBody("Bus", Vector3::zero(), false);
        auto* log = bus->gameObject().AddComponent<PhysicsRecorder>();
        bus->SetVelocity(Vector3(0, 0, 5));
        StepSeconds(3.0f);
        const float z = bus->transform().position().z;
        EXPECT_EQ(z > 6.0f, c.passes) << "open=" << c.open << " z=" << z;
        if (!c.passes) {
            EXPECT_LT(z, 4.0f);
        }
        EXPECT_EQ(log->Changes(), c.events) << "open=" << c.open;
    }
}

TEST_F(ContactTrackerTest, FallingBodyCollidesWithTheGroundOnceThenStays) {
    MakeBox("Ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    engine::Rigidbody* crate = MakeBody("Crate", Vector3(0, 2, 0), false, true);
    auto* log = crate->gameObject().AddComponent<PhysicsRecorder>();
    StepSeconds(2.0f);
    EXPECT_EQ(log->Changes(), (Strings{"Crate CollisionEnter Ground"}));
    EXPECT_GT(log->Count("CollisionStay"), 10);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
}

TEST_F(ContactTrackerTest, ChildCollidersReportToTheirOwnAndTheBodysObject) {
    MakeBox("Ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    engine::GameObject* bus = engine::GameObject::Create("Bus");
    bus->transform().SetPosition(Vector3(0, 2, 0));
    auto* rb = bus->AddComponent<engine::Rigidbody>();
    auto* busLog = bus->AddComponent<PhysicsRecorder>();
    engine::GameObject* hull = engine::GameObject::Create("Hull", &bus->transform());
    hull->AddComponent<engine::BoxCollider>()->SetSize(Vector3(2, 1, 4));
    auto* hullLog = hull->AddComponent<PhysicsRecorder>();
    StepSeconds(2.0f);
    EXPECT_EQ(busLog->Changes(), (Strings{"Bus CollisionEnter Ground"}));
    EXPECT_EQ(hullLog->Changes(), (Strings{"Hull CollisionEnter Ground"}));
    EXPECT_NEAR(rb->position().y, 0.5f, 0.05f);
}

TEST_F(ContactTrackerTest, IgnoredLayersNeitherCollideNorTrigger) {
    engine::Physics::IgnoreLayerCollision(engine::LayerMask::NameToLayer("Player"),
                                          engine::LayerMask::NameToLayer("Default"));
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(8, 0));
    MakeBox("Ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    MakeBox("Zone", Vector3(0, 3, 0), Vector3(4, 1, 4), true);
    engine::Rigidbody* bus = MakeBody("Bus", Vector3(0, 5, 0), false, true, "Player");
    auto* log = bus->gameObject().AddComponent<PhysicsRecorder>();
    engine::Rigidbody* crate = MakeBody("Crate", Vector3(3, 2, 0), false, true, "Default");
    StepSeconds(2.0f);
    EXPECT_LT(bus->transform().position().y, -5.0f);
    EXPECT_TRUE(log->events.empty());
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);

    // Allowed again, the next body on that layer lands.
    engine::Physics::IgnoreLayerCollision(8, 0, false);
    engine::Rigidbody* second = MakeBody("Second", Vector3(0, 2, 0), false, true, "Player");
    StepSeconds(2.0f);
    EXPECT_NEAR(second->transform().position().y, 0.5f, 0.05f);
}

}  // namespace

namespace {

// A body that falls asleep inside a trigger on the ground keeps hearing Stay from both every step and
// leaves with one Exit when it is moved out.
TEST_F(ContactTrackerTest, SleepingBodyKeepsStayingAndExitsOnceWhenMovedOut) {
    MakeBox("Ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    trigger = MakeBox("Zone", Vector3(0, 1, 0), Vector3(4, 2, 4), true);
    zoneLog = trigger->gameObject().AddComponent<PhysicsRecorder>();
    body = MakeBody("Crate", Vector3(0, 1, 0), false, true);
    busLog = body->gameObject().AddComponent<PhysicsRecorder>();
    StepSeconds(5.0f);
    ASSERT_TRUE(body->IsSleeping());
    zoneLog->events.clear();
    busLog->events.clear();
    StepSeconds(1.0f);  // 50 physics steps
    EXPECT_NEAR(zoneLog->Count("Zone TriggerStay Crate"), 50, 1);
    EXPECT_EQ(busLog->Count("Crate TriggerStay Zone"), zoneLog->Count("Zone TriggerStay Crate"));
    EXPECT_EQ(busLog->Count("Crate CollisionStay Ground"), zoneLog->Count("Zone TriggerStay Crate"));
    EXPECT_TRUE(zoneLog->Changes().empty());

    body->transform().SetPosition(Vector3(8, 0.5f, 0));
    StepSeconds(1.0f);
    EXPECT_EQ(zoneLog->Changes(), (Strings{"Zone TriggerExit Crate"}));
    EXPECT_EQ(busLog->Changes(), (Strings{"Crate TriggerExit Zone"}));
}

// A sleeping pair ends as soon as its layers stop colliding, and one whose body is woken and lifted
// away ends too: sleeping contacts are not kept beyond what Bullet still has.
TEST_F(ContactTrackerTest, SleepingContactEndsWhenItsLayersAreIgnoredOrTheBodyLeaves) {
    for (const bool ignore : {true, false}) {
        SCOPED_TRACE(ignore ? "layers ignored" : "body lifted");
        RestartEngine();
        MakeBox("Ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
        body = MakeBody("Crate", Vector3(0, 0.5f, 0), false, true, "Player");
        busLog = body->gameObject().AddComponent<PhysicsRecorder>();
        StepSeconds(5.0f);
        ASSERT_TRUE(body->IsSleeping());
        ASSERT_GT(busLog->Count("Crate CollisionStay Ground"), 100);
        if (ignore) {
            engine::Physics::IgnoreLayerCollision(engine::LayerMask::NameToLayer("Player"),
                                                  engine::LayerMask::NameToLayer("Default"));
        } else {
            body->SetUseGravity(false);
            body->transform().SetPosition(Vector3(0, 3, 0));
        }
        Step(3);
        busLog->events.clear();
        StepSeconds(0.5f);
        EXPECT_EQ(busLog->Count("Collision"), 0);
    }
}

// Pairs are followed whether or not anyone listens: a listener added while a body is already inside
// hears Stay and then Exit, never an Enter it missed.
TEST_F(ContactTrackerTest, ListenerAddedToAnOverlapHearsStayThenExit) {
    trigger = MakeBox("Zone", Vector3::zero(), Vector3(2, 2, 2), true);
    body = MakeBody("Bus", Vector3::zero(), true);
    Step(5);
    zoneLog = trigger->gameObject().AddComponent<PhysicsRecorder>();
    Step(5);
    body->transform().SetPosition(Vector3(10, 0, 0));
    Step(5);
    EXPECT_EQ(zoneLog->Changes(), (Strings{"Zone TriggerExit Bus"}));
    EXPECT_GE(zoneLog->Count("TriggerStay"), 3);

    // Removing the only listener and adding another one later works the same way.
    engine::DestroyImmediate(zoneLog);
    body->transform().SetPosition(Vector3::zero());
    Step(5);
    auto* late = body->gameObject().AddComponent<PhysicsRecorder>();
    Step(5);
    EXPECT_TRUE(late->Changes().empty());
    EXPECT_GE(late->Count("Bus TriggerStay Zone"), 3);
}

}  // namespace
