// Rigid bodies: force modes, gravity, kinematic bodies following their Transform, pause and resume.
#include "engine/physics/Rigidbody.hpp"

#include <gtest/gtest.h>

#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsTestScene.hpp"
#include "support/EngineFixture.hpp"

namespace {

using busgame::test::MakeBody;
using busgame::test::MakeBox;
using engine::ForceMode;
using engine::Vector3;

using RigidbodyTest = busgame::test::EngineFixture;

// Runs bodies through frames of 0.02 s and checks how forces, gravity, MovePosition and Transform
// edits become position and velocity. Writing the Transform places a body without giving it speed,
// while MovePosition waits for the next step and gives a kinematic body the speed of that move.
// Values that must be kept untouched are compared exactly; integrated ones get a tolerance, which
// ExpectNear applies to each axis separately.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(RigidbodyTest, ForceModesScaleWithMassOnlyWhereTheyShould) {
    struct Case {
        ForceMode mode;
        float mass;
        float expectedSpeed;  // along x after one physics step of 0.02 s, from 10 units of input
    };
    // From an input of 10, VelocityChange gives 10 at any mass and Impulse divides by mass, 10 /
    // 50 = 0.2. Force also multiplies by the step, 10 / 2 * 0.02 = 0.1, and Acceleration leaves
    // mass out, 10 * 0.02 = 0.2.
    const Case cases[] = {
        {ForceMode::VelocityChange, 0.5f, 10.0f}, {ForceMode::VelocityChange, 1.0f, 10.0f},
        {ForceMode::VelocityChange, 50.0f, 10.0f}, {ForceMode::Impulse, 0.5f, 20.0f},
        {ForceMode::Impulse, 50.0f, 0.2f},         {ForceMode::Force, 2.0f, 0.1f},
        {ForceMode::Acceleration, 2.0f, 0.2f},     {ForceMode::Acceleration, 40.0f, 0.2f},
    };
    for (const Case& c : cases) {
        // Each case puts its body at the origin, where one left from the case before would overlap
        // it and disturb the speed.
        RestartEngine();
        engine::Rigidbody* body = MakeBody("Body", Vector3::zero(), false);
        body->SetMass(c.mass);
        body->AddForce(Vector3(10, 0, 0), c.mode);
        // Instant modes act at once; continuous ones over the next step.
        if (c.mode == ForceMode::VelocityChange || c.mode == ForceMode::Impulse) {
            EXPECT_NEAR(body->velocity().x, c.expectedSpeed, 1e-4f) << "mass " << c.mass;
        }
        engine().Frame(0.02f);
        // For the instant modes this repeats the check after a step, which shows that the push is
        // not applied a second time.
        EXPECT_NEAR(body->velocity().x, c.expectedSpeed, 1e-4f)
            << "mode " << static_cast<int>(c.mode) << " mass " << c.mass;
    }
}

TEST_F(RigidbodyTest, GravityPullsOnlyBodiesThatUseIt) {
    engine::Rigidbody* falling = MakeBody("Falling", Vector3(0, 100, 0), false, true);
    engine::Rigidbody* floating = MakeBody("Floating", Vector3(5, 100, 0), false, false);
    // 50 frames of 0.02 s make up the one second.
    for (int i = 0; i < 50; ++i) engine().Frame(0.02f);
    // One second of free fall with a semi-implicit integrator: v = 9.81, y drop between 4.9 and 5.0.
    EXPECT_NEAR(falling->velocity().y, -9.81f, 1e-3f);
    // Updating speed before position sums to 9.81 * 0.02 * 0.02 * 1275, about 5.003 m, against
    // 4.905 m for exact free fall. The accepted range of 4.89 to 5.01 takes in both.
    EXPECT_NEAR(falling->transform().position().y, 100.0f - 4.95f, 0.06f);
    // Exact equality: with no gravity and no contact, a body must not drift at all.
    EXPECT_EQ(floating->transform().position(), Vector3(5, 100, 0));
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicBodies) {
    engine::Rigidbody* pusher = MakeBody("Pusher", Vector3(0, 0, 0), true);
    engine::Rigidbody* crate = MakeBody("Crate", Vector3(2, 0, 0), false);
    Step();
    pusher->transform().SetPosition(Vector3(0, 0, -3));
    engine::RaycastHit hit;
    // No step runs after the move, so the ray and position() both have to pick up the new
    // Transform by themselves.
    ASSERT_TRUE(engine::Physics::Raycast(Vector3(0, 5, -3), Vector3(0, -1, 0), hit, 10.0f));
    EXPECT_EQ(hit.collider(), pusher->GetComponent<engine::Collider>());
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    EXPECT_EQ(pusher->position(), Vector3(0, 0, -3));

    // Back in line with the crate before pushing. The gap between the facing sides is 1 m, so at
    // 0.05 m a frame contact comes at about i = 20.
    pusher->transform().SetPosition(Vector3(0, 0, 0));
    for (int i = 0; i < 60; ++i) {
        pusher->MovePosition(Vector3(0.05f * i, 0, 0));
        engine().Frame(0.02f);
    }
    // The pusher ends at x = 2.95; the crate, pushed ahead of it, is beyond it by about a box width.
    EXPECT_EQ(pusher->transform().position().x, 0.05f * 59);
    // A full box width ahead would be 3.95; the lower bound leaves 0.15 m for overlap at the
    // contact.
    EXPECT_GT(crate->transform().position().x, 3.8f);
}

TEST_F(RigidbodyTest, MovePositionTakesEffectAtTheNextStep) {
    engine::Rigidbody* kinematic = MakeBody("Kinematic", Vector3::zero(), true);
    engine::Rigidbody* dynamic = MakeBody("Dynamic", Vector3(10, 0, 0), false);
    kinematic->MovePosition(Vector3(0, 0, 1));
    dynamic->MovePosition(Vector3(10, 0, 1));
    // The request is only stored so far; the Transform changes when the next step runs.
    EXPECT_EQ(kinematic->transform().position(), Vector3::zero());
    engine().Frame(0.02f);
    EXPECT_EQ(kinematic->transform().position(), Vector3(0, 0, 1));
    ExpectNear(dynamic->transform().position(), Vector3(10, 0, 1), 1e-4f, "dynamic");
}

TEST_F(RigidbodyTest, KinematicBodyPlacedThroughItsTransformStandsStillAndOnlyMovePositionGivesItSpeed) {
    engine::Rigidbody* body = MakeBody("Frozen", Vector3::zero(), true);
    engine().Frame(0.02f);
    // A jump of 500 m in one step would read as 25 000 m/s if the placement counted as motion.
    body->transform().SetPosition(Vector3(0, 0, 500));
    // Checked both before and after the step, since a speed derived from the change of position
    // would appear only once the step has run.
    EXPECT_EQ(body->velocity(), Vector3::zero());
    engine().Frame(0.02f);
    EXPECT_EQ(body->transform().position(), Vector3(0, 0, 500));
    EXPECT_EQ(body->velocity(), Vector3::zero());
    EXPECT_EQ(body->angularVelocity(), Vector3::zero());

    body->MovePosition(Vector3(0, 0, 501));
    engine().Frame(0.02f);
    // 1 m / 0.02 s = 50 m/s.
    ExpectNear(body->velocity(), Vector3(0, 0, 50), 1e-2f, "a move of 1 m over a 0.02 s step");
    engine().Frame(0.02f);
    EXPECT_EQ(body->velocity(), Vector3::zero()) << "no move in this step";
}

// What pausing a bus does: save the motion, freeze as kinematic, later resume and add the motion back.
TEST_F(RigidbodyTest, KinematicPauseClearsMotionAndVelocityChangeRestoresItExactly) {
    engine::Rigidbody* bus = MakeBody("Bus", Vector3::zero(), false);
    bus->SetMass(12000.0f);
    bus->SetVelocity(Vector3(0, 0, 10));
    bus->SetAngularVelocity(Vector3(0, 0.5f, 0));
    engine().Frame(0.02f);
    // Saved while the body is still dynamic, because turning it kinematic sets its velocity to
    // zero.
    const Vector3 saved = bus->velocity();
    const Vector3 savedSpin = bus->angularVelocity();

    bus->SetIsKinematic(true);
    EXPECT_EQ(bus->velocity(), Vector3::zero());
    for (int i = 0; i < 10; ++i) engine().Frame(0.02f);
    const Vector3 frozenAt = bus->transform().position();
    EXPECT_EQ(bus->velocity(), Vector3::zero());

    // The body becomes dynamic again with no motion, so adding the saved velocity gives exactly
    // that velocity back. VelocityChange leaves out the mass of 12000, so no scaling or rounding
    // by it comes in.
    bus->SetIsKinematic(false);
    bus->AddForce(saved, ForceMode::VelocityChange);
    bus->AddTorque(savedSpin, ForceMode::VelocityChange);
    EXPECT_EQ(bus->velocity(), saved);
    EXPECT_EQ(bus->angularVelocity(), savedSpin);
    // Resuming does not shift the body by itself; the next frame carries it on by saved.z * 0.02,
    // about 0.2 m.
    EXPECT_EQ(bus->transform().position(), frozenAt);
    engine().Frame(0.02f);
    EXPECT_NEAR(bus->transform().position().z, frozenAt.z + saved.z * 0.02f, 1e-4f);
}

TEST_F(RigidbodyTest, SettingTheTransformOfADynamicBodyTeleportsItKeepingItsVelocity) {
    engine::Rigidbody* body = MakeBody("Body", Vector3::zero(), false);
    body->SetVelocity(Vector3(1, 0, 0));
    engine().Frame(0.02f);
    body->transform().SetPosition(Vector3(50, 0, 0));
    engine().Frame(0.02f);
    // The step continues from the new place: 50 + 1 * 0.02 = 50.02. The 50 m jump itself adds
    // nothing to the velocity.
    EXPECT_NEAR(body->transform().position().x, 50.02f, 1e-4f);
    EXPECT_NEAR(body->velocity().x, 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, CenterOfMassFollowsTheCollidersUnlessSet) {
    engine::GameObject* bus = engine::GameObject::Create("Bus");
    auto* rb = bus->AddComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    auto* box = bus->AddComponent<engine::BoxCollider>();
    box->SetCenter(Vector3(0, 1.5f, 0));
    box->SetSize(Vector3(2, 3, 10));
    // Follows the box's centre at once, with no step between adding the collider and reading the
    // value.
    EXPECT_EQ(rb->centerOfMass(), Vector3(0, 1.5f, 0));
    rb->SetCenterOfMass(Vector3(0, 0.5f, 0));
    EXPECT_EQ(rb->centerOfMass(), Vector3(0, 0.5f, 0));
    // The object is at the origin and unrotated, so the local and world centres coincide.
    ExpectNear(rb->worldCenterOfMass(), Vector3(0, 0.5f, 0), 1e-5f, "world centre of mass");
    // Spinning about the centre of mass keeps it in place while the object's origin moves round it.
    rb->SetAngularVelocity(Vector3(0, 0, 1));
    for (int i = 0; i < 50; ++i) engine().Frame(0.02f);
    ExpectNear(rb->worldCenterOfMass(), Vector3(0, 0.5f, 0), 1e-3f, "after spinning");
    // The origin is 0.5 m from the centre of mass and turns 1 radian in the second, which moves it
    // about 2 * 0.5 * sin(0.5) = 0.48 m, well past the bound.
    EXPECT_GT((bus->transform().position() - Vector3::zero()).magnitude(), 0.2f);
}

}  // namespace
