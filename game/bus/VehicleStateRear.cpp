/*
 * Turns the vehicle's brake input into rear-light changes. The shared handler compares braking
 * with the last value this object saw and acts only on a difference: it moves the machine to
 * REAR_BRAKE, or back to `prevRearState` after calling Exit. Each Enter then passes its own `type`
 * string to the visual effects.
 */
#include "game/bus/VehicleStateRear.hpp"

#include "engine/vehicle/VehicleController.hpp"
#include "game/bus/MachineController.hpp"
#include "game/bus/VehicleStateEngine.hpp"
#include "game/bus/ZORVEKVehicleAudio.hpp"
#include "game/bus/ZORVEKVehicleVisualEffects.hpp"

namespace {
// The input must exceed this: exactly 0.1 isn't braking, 0.2 is.
constexpr float kBrakingInput = 0.1f;
}  // namespace

void RearLight::HandleInput(MachineController& machine) {
    if (!machine.IsControllable() || machine.engineState() != ENGINE_ON) {
        return;
    }
    const bool braking = machine.vController && machine.vController->brakeInput > kBrakingInput;
    if (braking == m_prevBrakes) {
        return;
    }
    if (!braking) {
        // Exit has to run before the pointer changes, or the air-brake sound of the state being
        // left would be lost.
        machine.rearStates->Exit(machine);
        machine.rearStates = machine.prevRearState;
    } else {
        machine.rearStates = REAR_BRAKE;
    }
    if (machine.rearStates != nullptr) {
        machine.rearStates->Enter(machine);
    }
    // The flag belongs to this object, not to the state just selected. REAR_BRAKE's own flag
    // starts false, so its first call with the brake held enters REAR_BRAKE again and only then
    // sets it.
    m_prevBrakes = braking;
}

void RearLight::Exit(MachineController&) {}

void RearBrake::Enter(MachineController& machine) {
    if (machine.vVisualEffects) {
        machine.vVisualEffects->SetBrakeLights(type);
    }
}

void RearBrake::Exit(MachineController& machine) {
    if (machine.vAudio) {
        machine.vAudio->DoAirBrakeAudio();
    }
}

void RearCity::Enter(MachineController& machine) {
    if (machine.vVisualEffects) {
        machine.vVisualEffects->SetBrakeLights(type);
        machine.vVisualEffects->SetCityLights(type);
    }
}

void RearOff::Enter(MachineController& machine) {
    if (machine.vVisualEffects) {
        machine.vVisualEffects->SetBrakeLights(type);
        machine.vVisualEffects->SetCityLights(type);
    }
}
