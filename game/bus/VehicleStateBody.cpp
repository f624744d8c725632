/*
 * Runs the doors and wipers as small state cycles: a key press in the current state stores the
 * next state in the machine and then enters it. Entering a state updates the lamp or wiper mode
 * and raises the HUD event. Both door states share one input routine and differ in their Enter and
 * in the state Other returns.
 */
#include "game/bus/VehicleStateBody.hpp"

#include "game/bus/MachineController.hpp"
#include "game/bus/ZORVEKVehicleVisualEffects.hpp"

namespace {
using WiperMode = MachineController::Wiper;

// Takes the common base WiperOff, so the virtual Enter picks the right mode. The state is stored
// first because Enter raises the HUD event with this machine, whose wiperState should already be
// the new one.
void EnterWiper(MachineController& machine, WiperOff* state) {
    machine.wiperState = state;
    machine.wiperState->Enter(machine);
}

void SetWiper(MachineController& machine, WiperMode mode) {
    if (machine.vVisualEffects) {
        machine.vVisualEffects->SetWiperMode(mode);
    }
}
}  // namespace

void DoorClose::Enter(MachineController& machine) {
    isDoorOpen = false;
    if (machine.busSeries == MachineController::Series::New) {
        SetIndicator(machine, Indicator::Door, false);
    }
    TriggerHUDChanged(machine);
}

void DoorClose::HandleInput(MachineController& machine) {
    if (!machine.IsControllable()) {
        return;
    }
    // The latch belongs to this state object. If the key goes down while doorTimer is 0.4, the
    // request survives the return below and later frames get past this test without a key, until
    // the timer is exactly 0.
    if (KeyDown(machine.toggleDoorKey)) {
        doorKeyPressed = true;
    } else if (!doorKeyPressed) {
        return;
    }
    // A running door movement keeps the request latched; it is tried again next frame.
    if (machine.vVisualEffects && machine.vVisualEffects->doorTimer != 0.0f) {
        return;
    }
    // Cleared before the switch, so coming back to this state later does not toggle the doors
    // again.
    doorKeyPressed = false;
    if (machine.vVisualEffects) {
        // Passes the position before the toggle, which is correct only if Enter has run on this
        // object: DoorOpen's flag also starts as false.
        machine.vVisualEffects->ToggleDoors(isDoorOpen);
    }
    machine.doorStates = Other();
    machine.doorStates->Enter(machine);
}

DoorClose* DoorClose::Other() const { return DOOR_OPEN; }

void DoorOpen::Enter(MachineController& machine) {
    isDoorOpen = true;
    if (machine.busSeries == MachineController::Series::New) {
        SetIndicator(machine, Indicator::Door, true);
    }
    TriggerHUDChanged(machine);
}

// The shared routine works on this object's own flag and latch, and its virtual Other call leads
// to DOOR_CLOSE.
void DoorOpen::HandleInput(MachineController& machine) { DoorClose::HandleInput(machine); }

DoorClose* DoorOpen::Other() const { return DOOR_CLOSE; }

void WiperOff::Enter(MachineController& machine) {
    SetWiper(machine, WiperMode::Off);
    TriggerHUDChanged(machine);
}

void WiperOff::HandleInput(MachineController& machine) {
    if (machine.IsControllable() && KeyDown(machine.wiperKey)) {
        EnterWiper(machine, WIPER_INTERMITTENT);
    }
}

void WiperIntermittent::Enter(MachineController& machine) {
    SetWiper(machine, WiperMode::Intermittent);
    TriggerHUDChanged(machine);
}

void WiperIntermittent::HandleInput(MachineController& machine) {
    if (machine.IsControllable() && KeyDown(machine.wiperKey)) {
        EnterWiper(machine, WIPER_MEDIUM);
    }
}

void WiperMedium::Enter(MachineController& machine) {
    SetWiper(machine, WiperMode::Medium);
    TriggerHUDChanged(machine);
}

void WiperMedium::HandleInput(MachineController& machine) {
    if (machine.IsControllable() && KeyDown(machine.wiperKey)) {
        EnterWiper(machine, WIPER_OFF);
    }
}
