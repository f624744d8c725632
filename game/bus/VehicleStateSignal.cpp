/*
 * Runs the turn signals, the hazard lights and, on Old buses, the reverse lamps as one set of
 * mutually exclusive states. A derived handler first offers the key to `CancelOnKey`, which ends
 * the state through its Reset; other keys fall through to `SignalOff::HandleInput`, which can
 * start another signal directly. Entering a state switches the competing lamps off before its own
 * lamp on. The current state is `machine.signalStates`, and the machine's `ResetGearSignal` takes
 * part whenever a signal is cancelled or an Old bus changes gear.
 */
#include "game/bus/VehicleStateSignal.hpp"

#include <initializer_list>
#include <utility>

#include "game/bus/MachineController.hpp"
#include "game/bus/VehicleStateEngine.hpp"
#include "game/bus/ZORVEKVehicleVisualEffects.hpp"

namespace {
using Series = MachineController::Series;

/// The lamp calls of a signal state, in order; nothing without visual effects.
void Lamps(MachineController& machine, std::initializer_list<std::pair<VehicleState*, bool>> calls, bool sounding) {
    ZORVEKVehicleVisualEffects* effects = machine.vVisualEffects.get();
    if (effects == nullptr) {
        return;
    }
    for (const auto& [which, on] : calls) {
        effects->TurnSignal(which, on, sounding);
    }
}

void EnterSignal(MachineController& machine, SignalOff* state) {
    // Stored before Enter runs, so code reached from Enter already finds the new state in the
    // machine.
    machine.signalStates = state;
    machine.signalStates->Enter(machine);
}

void ReverseLampsOffOnOld(MachineController& machine) {
    // On an Old bus the reverse lamps belong to this state set, so any other signal has to put
    // them out. For other series they are left alone here.
    if (machine.busSeries == Series::Old) {
        Lamps(machine, {{VehicleState::SIGNAL_REVERSE, false}}, true);
    }
}
}  // namespace

void SignalOff::Enter(MachineController& machine) {
    Lamps(machine, {{SIGNAL_LEFT, false}, {SIGNAL_RIGHT, false}, {SIGNAL_HAZARD, false}}, true);
    ReverseLampsOffOnOld(machine);
    if (machine.busSeries == Series::New) {
        SetIndicator(machine, Indicator::Hazard, false);
    }
    TriggerHUDChanged(machine);
}

void SignalOff::HandleInput(MachineController& machine) {
    const bool engineOn = machine.engineState() == ENGINE_ON;
    // These three checks aren't exclusive. With the left and hazard keys pressed in the same
    // frame, both states are entered in turn and the hazard, checked last, remains.
    if (KeyDown(machine.leftSignalKey) && engineOn) {
        EnterSignal(machine, SIGNAL_LEFT);
    }
    if (KeyDown(machine.rightSignalKey) && engineOn) {
        EnterSignal(machine, SIGNAL_RIGHT);
    }
    if (KeyDown(machine.hazardSignalKey) && engineOn) {
        EnterSignal(machine, SIGNAL_HAZARD);
    }
    if (machine.busSeries == Series::Old && KeyDown(machine.changeGearKey)) {
        FlipGear(machine);
        // Called after FlipGear so that the machine works from the new gear.
        machine.ResetGearSignal(true);
        TriggerHUDChanged(machine);
        if (machine.engineState() == ENGINE_ON) {
            // The two-argument Enter is empty except in SignalReverse, so this lights the reverse
            // lamps, without the signal sound, if that is now the current state. With the engine
            // off only the gear, the signal state and the HUD are updated.
            machine.signalStates->Enter(machine, false);
        }
    }
}

void SignalOff::Enter(MachineController&, bool) {}

void SignalOff::Reset(MachineController&) {}

bool SignalOff::CancelOnKey(MachineController& machine, engine::KeyCode ownKey) {
    if (!KeyDown(ownKey)) {
        return false;
    }
    // Reset is virtual, so the current signal's own cancel runs. The true result keeps the caller
    // from the fallback, which would see the same key still down: a left signal just cancelled
    // would start again, and a gear just flipped on an Old bus would flip back.
    Reset(machine);
    return true;
}

void SignalLeft::Enter(MachineController& machine) {
    Lamps(machine, {{SIGNAL_RIGHT, false}, {SIGNAL_HAZARD, false}, {SIGNAL_LEFT, true}}, true);
    ReverseLampsOffOnOld(machine);
    if (machine.busSeries != Series::Old) {
        SetIndicator(machine, Indicator::Hazard, false);
    }
    TriggerHUDChanged(machine);
}

void SignalLeft::HandleInput(MachineController& machine) {
    // Another signal's key isn't consumed here, so pressing right while left is on goes straight
    // to the right signal.
    if (machine.IsControllable() && !CancelOnKey(machine, machine.leftSignalKey)) {
        SignalOff::HandleInput(machine);
    }
}

void SignalLeft::Reset(MachineController& machine) {
    machine.ResetGearSignal(false);
    // `signalStates` is read again after ResetGearSignal, so the state entered is the one the
    // machine holds now, which need not be this one.
    machine.signalStates->Enter(machine);
}

void SignalRight::Enter(MachineController& machine) {
    Lamps(machine, {{SIGNAL_LEFT, false}, {SIGNAL_HAZARD, false}, {SIGNAL_RIGHT, true}}, true);
    ReverseLampsOffOnOld(machine);
    if (machine.busSeries != Series::Old) {
        SetIndicator(machine, Indicator::Hazard, false);
    }
    TriggerHUDChanged(machine);
}

void SignalRight::HandleInput(MachineController& machine) {
    if (machine.IsControllable() && !CancelOnKey(machine, machine.rightSignalKey)) {
        SignalOff::HandleInput(machine);
    }
}

void SignalRight::Reset(MachineController& machine) {
    machine.ResetGearSignal(false);
    machine.signalStates->Enter(machine);
}

void SignalHazard::Enter(MachineController& machine) {
    Lamps(machine, {{SIGNAL_LEFT, false}, {SIGNAL_RIGHT, false}, {SIGNAL_HAZARD, true}}, true);
    ReverseLampsOffOnOld(machine);
    if (machine.busSeries == Series::New) {
        SetIndicator(machine, Indicator::Hazard, true);
    }
    TriggerHUDChanged(machine);
}

void SignalHazard::HandleInput(MachineController& machine) {
    if (machine.IsControllable() && !CancelOnKey(machine, machine.hazardSignalKey)) {
        SignalOff::HandleInput(machine);
    }
}

void SignalHazard::Reset(MachineController& machine) {
    machine.ResetGearSignal(false);
    machine.signalStates->Enter(machine);
}

void SignalReverse::Enter(MachineController& machine) {
    Lamps(machine,
          {{SIGNAL_LEFT, false}, {SIGNAL_RIGHT, false}, {SIGNAL_HAZARD, false}, {SIGNAL_REVERSE, true}}, true);
    TriggerHUDChanged(machine);
}

// Same lamps as the plain Enter, but the caller decides on the sound. The gear key in the fallback
// handler passes false.
void SignalReverse::Enter(MachineController& machine, bool doSignalAudio) {
    Lamps(machine,
          {{SIGNAL_LEFT, false}, {SIGNAL_RIGHT, false}, {SIGNAL_HAZARD, false}, {SIGNAL_REVERSE, true}},
          doSignalAudio);
    TriggerHUDChanged(machine);
}

void SignalReverse::HandleInput(MachineController& machine) {
    if (machine.IsControllable() && !CancelOnKey(machine, machine.changeGearKey)) {
        SignalOff::HandleInput(machine);
    }
}

void SignalReverse::Reset(MachineController& machine) {
    // The gear is flipped before ResetGearSignal, as in the fallback handler. Both gear-key paths
    // pass true, while cancelling a turn or hazard signal passes false.
    FlipGear(machine);
    machine.ResetGearSignal(true);
    machine.signalStates->Enter(machine);
}
