/*
 * Puppets a bus through simulated keys and axes, then compares the values the input component
 * derived with those that reached the vehicle. MakeDrivenBus gives each case a fresh bus with a
 * known engine, parking brake and gear state, after which the test sets the raw axes and steps.
 * The cases cover pedal and steering rules, loss of player control and the reset key.
 */
#include "game/bus/ZORVEKVehicleStandardInput.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/TouchInputRig.hpp"
#include "game/bus/BusRig.hpp"

namespace {

using busgame::test::BusRig;
using engine::KeyCode;

class ZORVEKVehicleStandardInputTest : public BusRig {
protected:
    void MakeDrivenBus(bool engineOn, bool parking, bool reverse) {
        // The table test calls this once per row, so the previous row's bus has to go at once,
        // before MakeBus puts another into the same scene.
        if (bus != nullptr) {
            engine::DestroyImmediate(bus);
        }
        // A pedal or steering value left by the previous row would otherwise act on the new bus
        // while its engine starts and its gear is chosen.
        keys().ClearAxis("Fire2");
        keys().ClearAxis("Fire3");
        keys().ClearAxis("Horizontal");
        MakeBus(MachineController::Series::New);
        Step();
        if (engineOn) {
            StartEngine();
        }
        if (parking) {
            Press(KeyCode::B);
        }
        if (reverse) {
            Press(KeyCode::G);
        }
    }
};

TEST_F(ZORVEKVehicleStandardInputTest, WakeForcesSeparatePedalsWithoutContinuousReverse) {
    MakeBus();
    EXPECT_EQ(input->throttleAndBrakeInput, ZORVEKVehicleStandardInput::ThrottleAndBrakeInput::SeparateAxes);
    EXPECT_FALSE(input->continuousForwardAndReverse);
    EXPECT_EQ(input->target.get(), vehicle);
    EXPECT_EQ(input->machineController.get(), machine);
}

TEST_F(ZORVEKVehicleStandardInputTest, PedalRulesForParkingBrakeEngineAndGear) {
    // The touch rig lets the gear swap the pedal axes.
    engine::GameObject::Create("ControllerRig")->AddComponent<engine::TouchInputRig>();
    // The three axis fields are raw input as a player would give it; the last four are the values
    // expected after the pedal rules.
    struct Row {
        const char* name;
        bool engineOn, parking, reverse;
        float fire2, fire3, horizontal;
        float throttle, brake, handbrake, steer;
    };
    // With the engine off, a light brake of 0.3 counts as a full 1.0. In reverse with the engine
    // off, Fire2 at 0.2 is expected as a full brake, not as throttle. Steering is cut to -1 .. 1,
    // so 1.7 becomes 1 and -3 becomes -1.
    const std::vector<Row> rows = {
        {"accelerator", true, false, false, 0.7f, 0.0f, 0.0f, 0.7f, 0.0f, 0.0f, 0.0f},
        {"brake", true, false, false, 0.0f, 0.4f, 0.0f, 0.0f, 0.4f, 0.0f, 0.0f},
        {"parking brake", true, true, false, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f},
        {"engine off, accelerator", false, false, false, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {"engine off, light brake", false, false, false, 0.0f, 0.3f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
        {"reverse, accelerator", true, false, true, 0.6f, 0.0f, 0.0f, -0.6f, 0.0f, 0.0f, 0.0f},
        {"reverse, brake", true, false, true, 0.0f, 0.5f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f},
        {"engine off in reverse, accelerator", false, false, true, 0.2f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
        {"steering beyond the range", true, false, false, 0.0f, 0.0f, 1.7f, 0.0f, 0.0f, 0.0f, 1.0f},
        {"steering left beyond the range", true, false, false, 0.0f, 0.0f, -3.0f, 0.0f, 0.0f, 0.0f, -1.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MakeDrivenBus(row.engineOn, row.parking, row.reverse);
        keys().SetAxis("Fire2", row.fire2);
        keys().SetAxis("Fire3", row.fire3);
        keys().SetAxis("Horizontal", row.horizontal);
        Step(3);
        EXPECT_FLOAT_EQ(input->throttleInput, row.throttle);
        EXPECT_FLOAT_EQ(input->brakeInput, row.brake);
        EXPECT_FLOAT_EQ(input->handbrakeInput, row.handbrake);
        EXPECT_FLOAT_EQ(input->steerInput, row.steer);
        EXPECT_FLOAT_EQ(vehicle->throttleInput, row.throttle);
        EXPECT_FLOAT_EQ(vehicle->brakeInput, row.brake);
        EXPECT_FLOAT_EQ(vehicle->steerInput, row.steer);
    }
}

TEST_F(ZORVEKVehicleStandardInputTest, NotControllableCopiesTheLastValuesAgain) {
    MakeDrivenBus(true, false, false);
    keys().SetAxis("Fire2", 0.5f);
    Step(3);
    input->IsControllable = false;
    // The axis moves from 0.5 to 1.0 only after control is lost, so a vehicle still at 0.5 shows
    // that the old value is held, neither refreshed nor zeroed.
    keys().SetAxis("Fire2", 1.0f);
    Step(3);
    EXPECT_FLOAT_EQ(vehicle->throttleInput, 0.5f);
}

TEST_F(ZORVEKVehicleStandardInputTest, ResetKeyResetsTheVehicleOnceAtTheNextPhysicsStep) {
    MakeBus();
    Step();
    const float y = bus->transform().position().y;
    body->SetVelocity({0.0f, 0.0f, 4.0f});
    Press(KeyCode::Return);
    // Ten steps leave room for a repeated reset: a second one would lift the bus by another
    // resetHeight and miss the 1e-3 tolerance.
    Step(10);
    EXPECT_NEAR(bus->transform().position().y, y + vehicle->resetHeight, 1e-3f) << "raised once";
    EXPECT_FALSE(input->m_doReset);
    EXPECT_NEAR(body->velocity().magnitude(), 0.0f, 1e-3f);
}

}  // namespace
