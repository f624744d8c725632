/*
 * Switches the engine on and off and brings the signal, reverse and fuel displays into line with
 * it. The engine key goes through the machine's ChangeEngineState, while dependent states are
 * assigned and entered directly here.
 */
#include "game/bus/VehicleStateEngine.hpp"

#include "game/bus/MachineController.hpp"
#include "game/bus/VehicleStateGear.hpp"
#include "game/bus/VehicleStateSignal.hpp"
#include "game/bus/ZORVEKVehicleVisualEffects.hpp"

void EngineOff::Enter(MachineController& machine) {
    machine.StopEngine();
    machine.signalStates = SIGNAL_OFF;
    machine.signalStates->Enter(machine);
    if (machine.busSeries == MachineController::Series::New) {
        // Only the reverse state is reset; gearStateForward keeps its value, so EngineOn can
        // restore the matching state.
        machine.reverseStates = REVERSE_OFF;
        machine.reverseStates->Enter(machine);
        SetIndicator(machine, Indicator::Fuel, false);
    }
    TriggerHUDChanged(machine);
    machine.fuelCalculation = false;
}

void EngineOff::HandleInput(MachineController& machine) {
    if (KeyDown(machine.turnEngineKey)) {
        machine.ChangeEngineState(ENGINE_ON);
    }
}

void EngineOn::Enter(MachineController& machine) {
    machine.StartEngine();
    if (machine.busSeries == MachineController::Series::New) {
        // A bus stopped in reverse has gearStateForward false and so restarts in REVERSE_ON. The
        // cast gives both branches the type ReverseOff*.
        machine.reverseStates = machine.gearStateForward ? REVERSE_OFF : static_cast<ReverseOff*>(REVERSE_ON);
        machine.reverseStates->Enter(machine);
        SetIndicator(machine, Indicator::Fuel, true);
    }
    TriggerHUDChanged(machine);
}

void EngineOn::HandleInput(MachineController& machine) {
    if (KeyDown(machine.turnEngineKey)) {
        machine.ChangeEngineState(ENGINE_OFF);
    }
}

// Deliberately empty: the inherited EngineOn::Enter would run the engine start again. HandleInput
// is inherited, so the engine key still leads to ENGINE_OFF.
void BlinkingState::Enter(MachineController&) {}

void BlinkingState::Exit(MachineController& machine) {
    if (machine.vVisualEffects) {
        machine.vVisualEffects->EnableColliderWithTrafficCar();
    }
    // Cleared even when there are no visual effects, as otherwise the recovery would never end.
    machine.isBlinking = false;
}
