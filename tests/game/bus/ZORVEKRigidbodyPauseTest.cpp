/*
 * Drives the pause component through frames of a bus rig and compares the body, vehicle, wheel and
 * input before and after. A request made through the field, SetPause or the P key freezes or frees
 * the body at a physics step, so the tests make it first and step before looking. The saved motion
 * sits in m_velocity and m_eulerAngles, which tests read or seed directly.
 */
#include "game/bus/ZORVEKRigidbodyPause.hpp"

#include <gtest/gtest.h>

#include "engine/math/Quaternion.hpp"
#include "engine/vehicle/WheelCollider.hpp"
#include "game/bus/BusRig.hpp"

namespace {

using busgame::test::BusRig;

class ZORVEKRigidbodyPauseTest : public BusRig {
protected:
    ZORVEKRigidbodyPauseTest() {
        MakeBus();
        // The wheel hangs under the bus before the first Step, so it is already part of the rig
        // when the first frame runs.
        wheel = engine::GameObject::Create("Wheel", &bus->transform())->AddComponent<engine::WheelCollider>();
        Step();
    }

    void ExpectNear(engine::Vector3 actual, engine::Vector3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3f);
        EXPECT_NEAR(actual.y, expected.y, 1e-3f);
        EXPECT_NEAR(actual.z, expected.z, 1e-3f);
    }

    engine::WheelCollider* wheel = nullptr;
};

TEST_F(ZORVEKRigidbodyPauseTest, FreezesAtTheNextPhysicsStepAndResumesWithTheSavedMotion) {
    body->SetVelocity({0.0f, 0.0f, 10.0f});
    body->SetAngularVelocity({0.0f, 0.5f, 0.0f});
    pause->pause = true;
    EXPECT_FALSE(pause->PausedState()) << "nothing before the physics step";
    Step(2);
    EXPECT_TRUE(pause->PausedState());
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(vehicle->enabled());
    EXPECT_FALSE(wheel->enabled());

    pause->SetPause(true);  // a second request saves nothing new
    Step(2);
    // A save at this point would read the frozen body instead of the motion it had before the
    // freeze.
    ExpectNear(pause->m_velocity, {0.0f, 0.0f, 10.0f});

    pause->SetPause(false);
    Step(1);
    EXPECT_FALSE(pause->PausedState());
    EXPECT_FALSE(body->isKinematic());
    EXPECT_TRUE(vehicle->enabled());
    EXPECT_TRUE(wheel->enabled());
    EXPECT_TRUE(input->enabled());
    EXPECT_NEAR(body->velocity().z, 10.0f, 0.05f);
    EXPECT_NEAR(body->angularVelocity().y, 0.5f, 0.05f);
}

TEST_F(ZORVEKRigidbodyPauseTest, ResumedVelocityTurnsWithTheHeading) {
    struct Row {
        float headingBefore;  // 0 means no heading was recorded
        float headingAfter;
        engine::Vector3 velocityAfter;
    };
    // The velocity turns by the yaw after minus the yaw before: 135 - 45 = +90 takes (0, 0, 10) to
    // (10, 0, 0), and 260 - 350 = -90 takes it to (-10, 0, 0).
    const Row rows[] = {
        {45.0f, 135.0f, {10.0f, 0.0f, 0.0f}},   // north, turned 90 degrees right: east
        {350.0f, 260.0f, {-10.0f, 0.0f, 0.0f}}, // turned 90 degrees left across 0: west
        {0.0f, 90.0f, {0.0f, 0.0f, 10.0f}},     // no heading recorded: unchanged
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.headingAfter);
        bus->transform().SetRotation(engine::Quaternion::Euler(0.0f, row.headingBefore, 0.0f));
        body->SetVelocity({0.0f, 0.0f, 10.0f});
        Step(2);
        pause->m_eulerAngles = row.headingBefore != 0.0f ? engine::Vector3{0.0f, row.headingBefore, 0.0f}
                                                         : engine::Vector3::zero();
        pause->SetPause(true);
        Step(2);
        bus->transform().SetRotation(engine::Quaternion::Euler(0.0f, row.headingAfter, 0.0f));
        pause->SetPause(false);
        Step(1);
        ExpectNear(body->velocity(), row.velocityAfter);
        // Resuming uses up the recorded heading, so a later resume cannot turn the velocity by an
        // old angle.
        EXPECT_EQ(pause->m_eulerAngles.sqrMagnitude(), 0.0f);
    }
}

TEST_F(ZORVEKRigidbodyPauseTest, PauseKeyTogglesOnlyWhileControllable) {
    Press(engine::KeyCode::P);
    EXPECT_TRUE(pause->pause);
    Press(engine::KeyCode::P);
    EXPECT_FALSE(pause->pause);
    // The flag is false here, so a press that got through would turn it true.
    input->IsControllable = false;
    Press(engine::KeyCode::P);
    EXPECT_FALSE(pause->pause);
}

TEST_F(ZORVEKRigidbodyPauseTest, SetPauseDropsInterpolationOnlyForAKinematicFreeze) {
    pause->SetPause(true);
    // No Step lies between, so the interpolation changes inside SetPause itself.
    EXPECT_EQ(body->interpolation(), engine::RigidbodyInterpolation::None);
    pause->SetPause(false);
    EXPECT_EQ(body->interpolation(), engine::RigidbodyInterpolation::Interpolate);
}

}  // namespace
