/*
 * Drives a complete test bus with key presses and stepped game time and checks how its controller
 * starts the engine, enters its first states, resets the gear signal and handles strobes, blinking
 * and the headlamp key. Each test builds the bus with MakeBus and runs one Step before anything
 * else, so the start-up entries are over when the first key arrives. The checks read the
 * controller's state as well as the effects, audio and pause objects it drives, so a state that
 * changes without its visible result also fails. States are compared by address, because they are
 * shared objects.
 */
#include "game/bus/MachineController.hpp"

#include <gtest/gtest.h>

#include "engine/core/Time.hpp"
#include "game/bus/BusRig.hpp"

namespace {

using busgame::test::BusRig;
using engine::KeyCode;
using Series = MachineController::Series;

class MachineControllerTest : public BusRig {};

TEST_F(MachineControllerTest, StartSequenceTiming) {
    MakeBus(Series::New);
    Step();
    Press(KeyCode::Alpha4);  // near lights before the start
    // Set by hand, so the false checked at the end can only come from the sequence itself.
    pause->pause = true;
    EXPECT_TRUE(effects->nearLight->activeSelf());
    // Taken before the start key, so the later comparison counts only reports made from that key
    // on.
    const int startReports = hudReports;

    Press(KeyCode::O);
    const float pressed = engine::Time::time();
    EXPECT_EQ(machine->engineState(), VehicleState::ENGINE_ON);
    EXPECT_TRUE(machine->isEngineOn());
    EXPECT_FALSE(audio->engineSoundOn()) << "the loops wait for the start sequence";
    EXPECT_FALSE(effects->nearLight->activeSelf()) << "all lamps off while cranking";
    EXPECT_GT(hudReports, startReports);

    // Steps of 0.85 s and 0.1 s bracket the return of the headlamp: still dark at 0.85 s, lit by
    // 0.95 s.
    StepSeconds(0.85f);
    EXPECT_FALSE(effects->nearLight->activeSelf());
    StepSeconds(0.1f);
    EXPECT_TRUE(effects->nearLight->activeSelf()) << "previous headlamp back after 0.9 s";
    EXPECT_EQ(machine->headlamp, MachineController::Headlamp::Near);

    // Brings the total to 2.4 s, just short of the end; the next 0.1 s reaches 2.5 s, where sound,
    // body and fuel use are released together.
    StepSeconds(1.45f);
    EXPECT_FALSE(audio->engineSoundOn());
    EXPECT_TRUE(pause->pause);
    EXPECT_FALSE(machine->fuelCalculation);
    StepSeconds(0.1f);
    EXPECT_GE(engine::Time::time() - pressed, 2.5f);
    EXPECT_TRUE(audio->engineSoundOn());
    EXPECT_FALSE(pause->pause) << "body released";
    EXPECT_TRUE(machine->fuelCalculation) << "fuel use starts";
}

// Switching the engine off does not cancel a running start sequence. If it did, the pause flag
// would never be cleared and the body would stay held.
TEST_F(MachineControllerTest, SequenceRunsToItsEndWhenTheEngineIsSwitchedOffMeanwhile) {
    MakeBus();
    Step();
    pause->pause = true;
    Press(KeyCode::O);
    Press(KeyCode::O);
    EXPECT_EQ(machine->engineState(), VehicleState::ENGINE_OFF);
    EXPECT_EQ(Sounding("stop"), 2) << "once at start, once now";
    StepSeconds(2.6f);
    EXPECT_FALSE(pause->pause);
}

// No key is pressed, so every value here comes from building the bus and its first frame.
TEST_F(MachineControllerTest, StartEntersTheInitialStatesAndLogsTheFuel) {
    MakeBus();
    Step();
    EXPECT_EQ(machine->engineState(), VehicleState::ENGINE_OFF);
    EXPECT_EQ(machine->signalStates, VehicleState::SIGNAL_OFF);
    EXPECT_EQ(machine->rearStates, VehicleState::REAR_OFF);
    EXPECT_EQ(machine->prevRearState, VehicleState::REAR_OFF);
    EXPECT_EQ(machine->doorStates, VehicleState::DOOR_CLOSE);
    EXPECT_EQ(machine->wiperState, VehicleState::WIPER_OFF);
    EXPECT_EQ(machine->reverseStates, VehicleState::REVERSE_OFF);
    EXPECT_EQ(machine->currentStrobesStates, VehicleState::STROBES_OFF);
    EXPECT_EQ(machine->parkingBrakesState, VehicleState::PARKING_OFF);
    EXPECT_EQ(machine->currentHeadlampStates, VehicleState::HEADLAMP_OFF);
    EXPECT_FLOAT_EQ(machine->perMeterConsumption, 0.5f);
    EXPECT_TRUE(log.Contains("Start machine controller: 67"));
}

TEST_F(MachineControllerTest, EngineSetterIgnoresTheCurrentStateButSetEngineStateEntersAgain) {
    MakeBus();
    Step();
    // Counted first because entering ENGINE_OFF at start-up has already played the sound; only the
    // differences matter below.
    const int stops = Sounding("stop");
    machine->ChangeEngineState(VehicleState::ENGINE_OFF);
    EXPECT_EQ(Sounding("stop"), stops);
    machine->SetEngineState(VehicleState::ENGINE_OFF, false);
    EXPECT_EQ(Sounding("stop"), stops + 1);

    machine->SwitchEngine();
    EXPECT_TRUE(machine->isEngineOn());
    // The engine is left running before the controller is disabled, so a second SwitchEngine that
    // still worked would show as an engine turned off.
    machine->SetEnabled(false);
    machine->SwitchEngine();
    EXPECT_TRUE(machine->isEngineOn()) << "only while enabled";
}

// Calls ResetGearSignal directly with its inputs set by hand, so no key handling takes part. Only
// the Old series gives SIGNAL_REVERSE in these rows; New and Mod end at SIGNAL_OFF.
TEST_F(MachineControllerTest, ResetGearSignalPerSeriesAndGear) {
    MakeBus();
    Step();
    struct Row {
        Series series;
        bool forward;
        bool gearChanged;
        SignalOff* before;
        SignalOff* after;
    };
    // On an Old bus the flag decides whether a turn signal survives. With gearChanged true, left
    // in reverse gear stays left; with false, the signal is being cancelled, so left gives way to
    // what the gear calls for, SIGNAL_REVERSE. Off and reverse follow the gear in both cases.
    const Row rows[] = {
        {Series::New, false, true, VehicleState::SIGNAL_LEFT, VehicleState::SIGNAL_OFF},
        {Series::Mod, true, false, VehicleState::SIGNAL_HAZARD, VehicleState::SIGNAL_OFF},
        {Series::Old, true, true, VehicleState::SIGNAL_REVERSE, VehicleState::SIGNAL_OFF},
        {Series::Old, false, true, VehicleState::SIGNAL_OFF, VehicleState::SIGNAL_REVERSE},
        {Series::Old, false, true, VehicleState::SIGNAL_LEFT, VehicleState::SIGNAL_LEFT},
        {Series::Old, true, true, VehicleState::SIGNAL_RIGHT, VehicleState::SIGNAL_RIGHT},
        {Series::Old, false, false, VehicleState::SIGNAL_LEFT, VehicleState::SIGNAL_REVERSE},
        {Series::Old, true, false, VehicleState::SIGNAL_REVERSE, VehicleState::SIGNAL_OFF},
    };
    for (const Row& row : rows) {
        machine->busSeries = row.series;
        machine->gearStateForward = row.forward;
        // Written straight to the field, so the starting state is not entered and lights nothing.
        machine->signalStates = row.before;
        machine->ResetGearSignal(row.gearChanged);
        // The pointer difference gives the row's index, which works because the loop walks the
        // array by reference.
        EXPECT_EQ(machine->signalStates, row.after) << "row " << (&row - rows);
    }
}

TEST_F(MachineControllerTest, StrobeKeyTogglesTheStrobes) {
    MakeBus();
    Step();
    Press(KeyCode::Alpha6);
    EXPECT_TRUE(machine->isStrobesOn());
    EXPECT_TRUE(effects->strobesOn);
    Press(KeyCode::Alpha6);
    EXPECT_FALSE(machine->isStrobesOn());
    EXPECT_FALSE(effects->strobesOn);
}

TEST_F(MachineControllerTest, BlinkingEndsAtTheEndOfTheFrameAndRestoresTrafficCollisions) {
    MakeBus();
    Step();
    // Cleared first, so the true found after the frame shows that the end of blinking switched
    // collisions back on.
    effects->collidesWithTrafficCars = false;
    machine->SetBlinkingState(true);
    EXPECT_TRUE(machine->IsBlinking());
    Step();
    EXPECT_FALSE(machine->IsBlinking());
    EXPECT_TRUE(effects->collidesWithTrafficCars);
}

TEST_F(MachineControllerTest, HeadlampKeyDuringAFlashGoesToOff) {
    MakeBus();
    Step();
    Press(KeyCode::Alpha4);
    // Held rather than tapped: the key stays down until Release, so the flash is still running
    // when SwitchHeadlamp is called.
    keys().Press(KeyCode::Alpha5);
    Step();
    machine->SwitchHeadlamp();
    // From near lights the next mode would be far; during the flash the switch leads to Off
    // instead.
    EXPECT_EQ(machine->headlamp, MachineController::Headlamp::Off);
    keys().Release(KeyCode::Alpha5);
}

}  // namespace
