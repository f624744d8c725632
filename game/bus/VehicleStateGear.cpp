/*
 * Handles the gear key and the parking key with small state objects. Each handler reacts to a key
 * press by storing its successor in the machine and telling the HUD, so `reverseStates` and
 * `parkingBrakesState` decide which object answers the next press. Lamps are reached through the
 * visual effects and the brake sound through the audio, both of which may be absent.
 */
#include "game/bus/VehicleStateGear.hpp"

#include "game/bus/MachineController.hpp"
#include "game/bus/VehicleStateEngine.hpp"
#include "game/bus/VehicleStateSignal.hpp"
#include "game/bus/ZORVEKVehicleAudio.hpp"
#include "game/bus/ZORVEKVehicleVisualEffects.hpp"

void ReverseOff::Enter(MachineController& machine) {
    if (machine.vVisualEffects) {
        machine.vVisualEffects->TurnSignal(SIGNAL_REVERSE, false, true);
    }
    TriggerHUDChanged(machine);
}

void ReverseOff::HandleInput(MachineController& machine) {
    if (!KeyDown(machine.changeGearKey)) {
        return;
    }
    FlipGear(machine);
    // Stored before the HUD event, so a listener that reads the machine already finds the new
    // state.
    machine.reverseStates = REVERSE_ON;
    TriggerHUDChanged(machine);
    // With the engine off the state is only stored; the engine start lights the lamps.
    if (machine.engineState() == ENGINE_ON) {
        REVERSE_ON->Enter(machine);
    }
}

void ReverseOn::Enter(MachineController& machine) {
    if (machine.vVisualEffects) {
        machine.vVisualEffects->TurnSignal(SIGNAL_REVERSE, true, true);
    }
    TriggerHUDChanged(machine);
}

void ReverseOn::HandleInput(MachineController& machine) {
    if (!KeyDown(machine.changeGearKey)) {
        return;
    }
    FlipGear(machine);
    machine.reverseStates = REVERSE_OFF;
    TriggerHUDChanged(machine);
    // Entered whatever the engine state, unlike the switch into reverse, because this call puts
    // lamps out.
    REVERSE_OFF->Enter(machine);
}

void PakingBrakeState::HandleInput(MachineController& machine) {
    if (KeyDown(machine.parkingKey)) {
        // The virtual call picks the direction: ParkingOff applies the brake and ParkingOn
        // releases it, so one key toggles.
        OnParkingKeyPressed(machine);
    }
}

void PakingBrakeState::OnParkingKeyPressed(MachineController&) {}

void ParkingOff::OnParkingKeyPressed(MachineController& machine) {
    machine.parkingBrakesState = PARKING_ON;
    SetIndicator(machine, Indicator::Park, true);
    if (machine.vAudio) {
        machine.vAudio->DoHandbrakeAudio();
    }
    TriggerHUDChanged(machine);
}

void ParkingOn::OnParkingKeyPressed(MachineController& machine) {
    machine.parkingBrakesState = PARKING_OFF;
    SetIndicator(machine, Indicator::Park, false);
    TriggerHUDChanged(machine);
}
