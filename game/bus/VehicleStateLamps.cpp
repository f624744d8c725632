/*
 * Switches the headlamps and strobes and keeps the rear lights in step with them. Entering a state
 * drives the lamps, records the state in the machine and, except for the flash, tells the HUD. The
 * flash goes from the dim key through the machine's `headlamp` mode and `ResetHeadlamp`, and the
 * key's release takes the same way back.
 */
#include "game/bus/VehicleStateLamps.hpp"

#include "game/bus/MachineController.hpp"
#include "game/bus/VehicleStateRear.hpp"
#include "game/bus/ZORVEKVehicleVisualEffects.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameplayEvent.hpp"

namespace {
void EnterRear(MachineController& machine, RearLight* state) {
    // The old rear state's Exit isn't called, so a headlamp change never plays the air-brake
    // sound.
    machine.rearStates = state;
    machine.rearStates->Enter(machine);
}
}  // namespace

void HeadlampOff::Enter(MachineController& machine) {
    machine.SetHeadlampOff();
    machine.currentHeadlampStates = HEADLAMP_OFF;
    // `prevRearState` is what the rear handler returns to after braking. If it is already
    // REAR_OFF, brake lights shown at this moment stay lit.
    if (machine.prevRearState != REAR_OFF) {
        EnterRear(machine, REAR_OFF);
    }
    TriggerHUDChanged(machine);
}

void HeadlampOff::HandleInput(MachineController& machine) {
    if (machine.IsControllable() && KeyDown(machine.dimKey)) {
        machine.headlamp = MachineController::Headlamp::Dim;
        // ResetHeadlamp takes no mode, so `headlamp` has to be written first.
        machine.ResetHeadlamp();
        EventManager::TriggerEvent(GameplayEvent::GiveDim(true));
    }
}

void HeadlampNear::Enter(MachineController& machine) {
    machine.SetHeadlampNear();
    EnterRear(machine, REAR_CITY);
    machine.currentHeadlampStates = HEADLAMP_NEAR;
    TriggerHUDChanged(machine);
}

void HeadlampFar::Enter(MachineController& machine) {
    machine.SetHeadlampFar();
    EnterRear(machine, REAR_CITY);
    machine.currentHeadlampStates = HEADLAMP_FAR;
    TriggerHUDChanged(machine);
}

void HeadlampDim::Enter(MachineController& machine) {
    machine.HeadlampDimOn();
    machine.headlamp = MachineController::Headlamp::Dim;
    machine.currentHeadlampStates = HEADLAMP_DIM;
}

void HeadlampDim::HandleInput(MachineController& machine) {
    // Overrides the inherited key-down handler, so holding the key keeps the flash going until the
    // key comes up.
    if (!machine.IsControllable() || !KeyUp(machine.dimKey)) {
        return;
    }
    machine.HeadlampDimOff();
    machine.headlamp = machine.prevHeadlamp;
    machine.ResetHeadlamp();
    // Sends the rear state's lamp type to the visual effects once more after the headlamp change.
    // The machine may have no rear state yet.
    if (machine.rearStates != nullptr) {
        machine.rearStates->Enter(machine);
    }
    EventManager::TriggerEvent(GameplayEvent::GiveDim(false));
}

void StrobesOff::Enter(MachineController& machine) {
    if (machine.vVisualEffects) {
        machine.vVisualEffects->SetStrobes(false);
    }
    machine.currentStrobesStates = STROBES_OFF;
    TriggerHUDChanged(machine);
}

void StrobesOn::Enter(MachineController& machine) {
    if (machine.vVisualEffects) {
        machine.vVisualEffects->SetStrobes(true);
    }
    machine.currentStrobesStates = STROBES_ON;
    TriggerHUDChanged(machine);
}
