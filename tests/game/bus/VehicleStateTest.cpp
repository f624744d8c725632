/*
 * Plays key sequences on a test bus and checks the shared state objects behind engine, signals,
 * lamps, doors, wipers, gear and parking brake. A key goes through the current state object, which
 * moves the controller to the next state and drives the effects and sounds; the tests compare both
 * ends. Because the state objects are static and outlive a bus, a flag left in one can reach the
 * next bus. Tests that build several buses therefore destroy the old one first, and the signal
 * table also resets those flags.
 */
#include "game/bus/VehicleState.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/TouchInputRig.hpp"
#include "game/bus/BusRig.hpp"

namespace {

using busgame::test::BusRig;
using engine::KeyCode;
using Series = MachineController::Series;

const char* SeriesName(Series s) { return s == Series::Old ? "Old" : s == Series::New ? "New" : "Mod"; }

class VehicleStateTest : public BusRig {};

// Everywhere else states are told apart by address, so two names for one object would make those
// checks meaningless.
TEST_F(VehicleStateTest, SharedStatesAreTwentySixDistinctObjectsInFieldOrder) {
    const auto& states = VehicleState::States();
    // Three indices pin the order at its start, middle and end.
    EXPECT_EQ(states[0], VehicleState::ENGINE_OFF);
    EXPECT_EQ(states[16], VehicleState::BLINKING);
    EXPECT_EQ(states[25], VehicleState::PARKING_ON);
    for (std::size_t i = 0; i < states.size(); ++i) {
        // Starts at i + 1, so each pair is compared once and no state with itself.
        for (std::size_t j = i + 1; j < states.size(); ++j) {
            EXPECT_NE(states[i], states[j]) << i << " and " << j;
        }
    }
}

/// One row: a bus of `series`, its engine on or off, `setup` keys pressed first, then `key`.
struct SignalCase {
    Series series;
    bool engineOn;
    std::vector<KeyCode> setup;
    KeyCode key;
    // State, gear and lamps are expected separately, since a state can be stored without lighting
    // anything.
    SignalOff* expected;
    // The gear after the key, not before it.
    bool forwardGear;
    bool left, right, hazard, reverseLamps;
};

TEST_F(VehicleStateTest, SignalKeysPerSeriesGearAndEngine) {
    const KeyCode L = KeyCode::Alpha1, R = KeyCode::Alpha2, H = KeyCode::Alpha3, G = KeyCode::G;
    // On an Old bus reverse is itself a signal state, so G leads to SIGNAL_REVERSE. A New bus
    // keeps its signal at off and lights the reverse lamps apart from it, which is why that row
    // expects SIGNAL_OFF together with lit reverse lamps.
    const std::vector<SignalCase> cases = {
        {Series::Old, true, {}, L, VehicleState::SIGNAL_LEFT, true, true, false, false, false},
        {Series::Old, true, {L}, L, VehicleState::SIGNAL_OFF, true, false, false, false, false},
        {Series::Old, true, {L}, R, VehicleState::SIGNAL_RIGHT, true, false, true, false, false},
        {Series::Old, true, {H}, H, VehicleState::SIGNAL_OFF, true, false, false, false, false},
        {Series::Old, true, {}, G, VehicleState::SIGNAL_REVERSE, false, false, false, false, true},
        {Series::Old, true, {G}, G, VehicleState::SIGNAL_OFF, true, false, false, false, false},
        // Reverse gear: cancelling a signal returns to the reverse lamps.
        {Series::Old, true, {G, L}, L, VehicleState::SIGNAL_REVERSE, false, false, false, false, true},
        // The gear key keeps a turn signal on an Old bus.
        {Series::Old, true, {L}, G, VehicleState::SIGNAL_LEFT, false, true, false, false, false},
        {Series::Old, false, {}, L, VehicleState::SIGNAL_OFF, true, false, false, false, false},
        // Engine off: the gear flips and the state is stored, nothing lights.
        {Series::Old, false, {}, G, VehicleState::SIGNAL_REVERSE, false, false, false, false, false},
        {Series::New, true, {}, H, VehicleState::SIGNAL_HAZARD, true, false, false, true, false},
        {Series::New, true, {}, G, VehicleState::SIGNAL_OFF, false, false, false, false, true},
        {Series::Mod, true, {R}, R, VehicleState::SIGNAL_OFF, true, false, false, false, false},
    };
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(std::string(SeriesName(c.series)) + " case " + std::to_string(&c - cases.data()));
        // The bus of the previous case goes at once, so two buses never react to the same keys. In
        // the first pass there is none yet.
        if (bus != nullptr) {
            engine::DestroyImmediate(bus);
        }
        // The state objects are shared between buses, so a key remembered in the previous case
        // could otherwise act on the new one.
        busgame::test::ResetSharedStateLatches();
        MakeBus(c.series);
        Step();
        if (c.engineOn) {
            StartEngine();
        }
        // Setup keys come after the engine start, because signal keys do nothing while the engine
        // is off.
        for (KeyCode k : c.setup) {
            Press(k);
        }
        Press(c.key);
        EXPECT_EQ(machine->signalStates, c.expected);
        EXPECT_EQ(machine->gearStateForward, c.forwardGear);
        EXPECT_EQ(effects->leftSignalOn, c.left);
        EXPECT_EQ(effects->rightSignalOn, c.right);
        EXPECT_EQ(effects->hazardOn, c.hazard);
        EXPECT_EQ(effects->reverseLampsOn, c.reverseLamps);
    }
}

TEST_F(VehicleStateTest, OldGearKeyDuringATurnSignalPlaysNoSignalSound) {
    MakeBus(Series::Old);
    Step();
    StartEngine();
    Press(KeyCode::Alpha1);
    // Both counters are read after the turn signal was set, so the comparison covers the gear key
    // alone.
    const int sounded = effects->soundedSignalCalls;
    const int gearCues = Sounding("gear");
    Press(KeyCode::G);
    EXPECT_EQ(effects->soundedSignalCalls, sounded);
    // The key is still handled: the gear cue plays once, and only the signal sound is left out.
    EXPECT_EQ(Sounding("gear"), gearCues + 1);
    EXPECT_TRUE(effects->leftSignalOn);
}

TEST_F(VehicleStateTest, HazardIndicatorFollowsTheSeries) {
    for (Series series : {Series::Old, Series::New, Series::Mod}) {
        SCOPED_TRACE(SeriesName(series));
        if (bus != nullptr) {
            engine::DestroyImmediate(bus);
        }
        MakeBus(series);
        Step();
        StartEngine();
        Press(KeyCode::Alpha3);
        EXPECT_EQ(effects->hazardIndicator->activeSelf(), series == Series::New);
        // Forced on for all series, so the next key has something to hide even on a bus where the
        // hazard key did not light it.
        effects->hazardIndicator->SetActive(true);
        Press(KeyCode::Alpha1);  // Left hides it on New and Mod buses
        EXPECT_EQ(effects->hazardIndicator->activeSelf(), series == Series::Old);
    }
}

TEST_F(VehicleStateTest, HeadlampKeyCyclesAndDrivesTheRearLights) {
    MakeBus();
    Step();
    struct Row {
        HeadlampOff* state;
        bool nearOn, farOn;
        RearLight* rear;
        const char* cityLights;
    };
    // The fourth row repeats the first and shows that the cycle closes: near, far, off, near. Rear
    // lights are on in city mode for both beams and go off with them.
    const Row rows[] = {
        {VehicleState::HEADLAMP_NEAR, true, false, VehicleState::REAR_CITY, "Tail"},
        {VehicleState::HEADLAMP_FAR, false, true, VehicleState::REAR_CITY, "Tail"},
        {VehicleState::HEADLAMP_OFF, false, false, VehicleState::REAR_OFF, "Off"},
        {VehicleState::HEADLAMP_NEAR, true, false, VehicleState::REAR_CITY, "Tail"},
    };
    // All rows run on one bus, so each press starts from the state that the row before left
    // behind.
    for (const Row& row : rows) {
        Press(KeyCode::Alpha4);
        EXPECT_EQ(machine->currentHeadlampStates, row.state);
        EXPECT_EQ(effects->nearLight->activeSelf(), row.nearOn);
        EXPECT_EQ(effects->farLight->activeSelf(), row.farOn);
        EXPECT_EQ(machine->rearStates, row.rear);
        EXPECT_EQ(effects->cityLights, row.cityLights);
    }
}

TEST_F(VehicleStateTest, HeldDimKeyFlashesAndReleaseRestoresThePreviousMode) {
    MakeBus();
    Step();
    Press(KeyCode::Alpha4);  // Near
    keys().Press(KeyCode::Alpha5);
    // Several frames with the key held, so a flash that started again in each frame would show as
    // more than one sound or report.
    Step(5);
    EXPECT_EQ(machine->headlamp, MachineController::Headlamp::Dim);
    EXPECT_TRUE(effects->farLight->activeSelf());
    EXPECT_FALSE(effects->nearLight->activeSelf());
    EXPECT_EQ(Sounding("dimmer"), 1);
    EXPECT_EQ(dims, std::vector<bool>{true});

    // The flash lasts as long as the key is down; the release brings back near lights, the mode
    // from before, and not the next one in the cycle.
    keys().Release(KeyCode::Alpha5);
    Step();
    EXPECT_EQ(machine->headlamp, MachineController::Headlamp::Near);
    EXPECT_EQ(machine->currentHeadlampStates, VehicleState::HEADLAMP_NEAR);
    EXPECT_TRUE(effects->nearLight->activeSelf());
    EXPECT_EQ(machine->rearStates, VehicleState::REAR_CITY);
    // One report for the start of the flash and one for its end.
    EXPECT_EQ(dims, (std::vector<bool>{true, false}));
}

TEST_F(VehicleStateTest, BrakingLightsTheBrakeLampsAndReleaseRestoresWithOneAirBrakeCue) {
    MakeBus();
    Step();
    StartEngine();
    Press(KeyCode::Alpha4);  // tail lights
    // The brake is an analogue axis, so it is held at a value over several frames rather than
    // pressed.
    keys().SetAxis("Fire3", 0.8f);
    Step(3);
    EXPECT_EQ(machine->rearStates, VehicleState::REAR_BRAKE);
    EXPECT_EQ(effects->brakeLights, "On");

    keys().ClearAxis("Fire3");
    // More frames than the release needs: a cue repeated while the pedal is up would be counted
    // here.
    Step(5);
    EXPECT_EQ(machine->rearStates, VehicleState::REAR_CITY);
    // The lamps fall back to the tail light level and not to off, because the headlamps are still
    // on.
    EXPECT_EQ(effects->brakeLights, "Tail");
    EXPECT_EQ(Sounding("airbrake"), 1);
}

TEST_F(VehicleStateTest, DoorKeyDuringADoorMovementIsCarriedOutWhenItEnds) {
    MakeBus(Series::New);
    Step();
    Press(KeyCode::T);
    EXPECT_EQ(machine->doorStates, VehicleState::DOOR_OPEN);
    EXPECT_TRUE(machine->isDoorsOpened());
    EXPECT_TRUE(effects->doorIndicator->activeSelf());
    EXPECT_EQ(effects->toggleDoorsCalls, 1);
    EXPECT_FALSE(effects->lastToggleDoorsOpen) << "toggled from the closed doors' flag";

    // The leaves take 1 s of game time; a key pressed meanwhile waits for the end of the movement.
    EXPECT_GT(effects->DoorTimer(), 0.0f);
    // Pressed while the first movement still runs; the request is kept, not dropped and not
    // carried out early.
    Press(KeyCode::T);
    // A few frames are too short for the leaves to arrive, so nothing may have changed yet.
    Step(3);
    EXPECT_EQ(machine->doorStates, VehicleState::DOOR_OPEN);
    EXPECT_EQ(effects->toggleDoorsCalls, 1);
    // Long enough for the opening to end and for the stored request to close the doors without
    // another key.
    Step(60);
    EXPECT_EQ(machine->doorStates, VehicleState::DOOR_CLOSE);
    EXPECT_FALSE(effects->doorIndicator->activeSelf());
    EXPECT_EQ(effects->toggleDoorsCalls, 2);
    EXPECT_TRUE(effects->lastToggleDoorsOpen);
}

TEST_F(VehicleStateTest, DoorRequestFromAnotherPartIsCarriedOut) {
    MakeBus();
    Step();
    // Sets the request on the current state object itself, with no key involved. The next frame
    // handles it as it would a key press, so other code can open the doors in this way.
    machine->doorStates->doorKeyPressed = true;
    Step();
    EXPECT_EQ(machine->doorStates, VehicleState::DOOR_OPEN);
}

TEST_F(VehicleStateTest, WiperKeyCyclesTheModes) {
    MakeBus();
    Step();
    // The bus starts with the wipers off, so three presses run through the modes and come back to
    // off.
    const MachineController::Wiper expected[] = {MachineController::Wiper::Intermittent,
                                                 MachineController::Wiper::Medium, MachineController::Wiper::Off};
    for (MachineController::Wiper mode : expected) {
        Press(KeyCode::LeftControl);
        EXPECT_EQ(machine->wiperMode, mode);
    }
    // The mode is a separate field, so the state object is checked too.
    EXPECT_EQ(machine->wiperState, VehicleState::WIPER_OFF);
}

TEST_F(VehicleStateTest, ParkingKeyTogglesTheBrakeIndicatorAndHandbrake) {
    MakeBus();
    Step();
    Press(KeyCode::B);
    EXPECT_TRUE(machine->isParkingBrakeOn());
    EXPECT_TRUE(effects->parkIndicator->activeSelf());
    EXPECT_EQ(Sounding("handbrake"), 1);
    // The handbrake reaches the vehicle's input in a frame, so one more is run before reading it.
    Step();
    EXPECT_EQ(vehicle->handbrakeInput, 1.0f);
    Press(KeyCode::B);
    EXPECT_FALSE(machine->isParkingBrakeOn());
    EXPECT_FALSE(effects->parkIndicator->activeSelf());
    // Still one: the sound belongs to setting the brake, and releasing it is silent.
    EXPECT_EQ(Sounding("handbrake"), 1);
}

TEST_F(VehicleStateTest, NewBusReverseLampsFollowTheEngine) {
    MakeBus(Series::New);
    Step();
    Press(KeyCode::G);  // engine off: stored only
    EXPECT_EQ(machine->reverseStates, VehicleState::REVERSE_ON);
    EXPECT_FALSE(machine->gearStateForward);
    EXPECT_FALSE(effects->reverseLampsOn);

    StartEngine();
    // Entering the engine's on state lights the lamps for the gear chosen earlier; G is not
    // pressed again.
    EXPECT_TRUE(effects->reverseLampsOn);
    EXPECT_TRUE(effects->fuelIndicator->activeSelf());

    Press(KeyCode::O);  // off in reverse gear
    EXPECT_FALSE(effects->reverseLampsOn);
    EXPECT_FALSE(effects->fuelIndicator->activeSelf());
    // The reverse gear outlives the engine stop, so a restart brings its lamps back.
    StartEngine();
    EXPECT_TRUE(effects->reverseLampsOn);
}

TEST_F(VehicleStateTest, GearKeySwapsThePedalAxesOnlyWithATouchRig) {
    // The pass without a rig comes first, so no rig is left over from another pass.
    for (bool withRig : {false, true}) {
        SCOPED_TRACE(withRig ? "with rig" : "without rig");
        if (bus != nullptr) {
            engine::DestroyImmediate(bus);
        }
        engine::GameObject* rigObject = nullptr;
        // Made before the bus, so it is already there when the bus starts.
        if (withRig) {
            rigObject = engine::GameObject::Create("ControllerRig");
            rigObject->AddComponent<engine::TouchInputRig>();
        }
        MakeBus(Series::New);
        Step();
        Press(KeyCode::G);
        EXPECT_FALSE(machine->gearStateForward);
        EXPECT_EQ(input->separateReverse, withRig);
        // In reverse with a rig the pedals trade places: throttle reads Fire3 and brake Fire2.
        // Without one the axes keep their usual order.
        EXPECT_EQ(input->throttleAxis, withRig ? "Fire3" : "Fire2");
        EXPECT_EQ(input->brakeAxis, withRig ? "Fire2" : "Fire3");
        if (withRig) {
            auto* rig = rigObject->GetComponent<engine::TouchInputRig>();
            // The vertical axis is turned round as well, with a scale of -1.
            EXPECT_EQ(rig->rig.GetAxisConfig("Vertical")->scale, -1.0f);
            engine::DestroyImmediate(rigObject);
        }
    }
}

TEST_F(VehicleStateTest, NothingIsHandledOrReportedWhileNotControllable) {
    MakeBus();
    // Set before the first frame, so the entries made at start-up are covered too and not just the
    // keys.
    input->IsControllable = false;
    Step();
    const int reports = hudReports;
    // On a controllable bus each of these keys changes something, as the tests above show; here
    // all of them must have no effect.
    for (KeyCode key : {KeyCode::O, KeyCode::Alpha4, KeyCode::T, KeyCode::B, KeyCode::LeftControl}) {
        Press(key);
    }
    EXPECT_EQ(machine->engineState(), VehicleState::ENGINE_OFF);
    EXPECT_EQ(machine->headlamp, MachineController::Headlamp::Off);
    EXPECT_EQ(machine->doorStates, VehicleState::DOOR_CLOSE);
    EXPECT_FALSE(machine->isParkingBrakeOn());
    EXPECT_EQ(reports, 0) << "the start-up entries report nothing either";
    // Compared with zero, so neither the start-up nor the five keys may have sent a report.
    EXPECT_EQ(hudReports, 0);
}

}  // namespace
