#include "game/bus/ZORVEKVehicleVisualEffects.hpp"

#include "game/bus/VehicleStateSignal.hpp"

void ZORVEKVehicleVisualEffects::TurnSignal(VehicleState* which, bool on, bool sounding) {
    if (which == VehicleState::SIGNAL_LEFT) {
        leftSignalOn = on;
    } else if (which == VehicleState::SIGNAL_RIGHT) {
        rightSignalOn = on;
    } else if (which == VehicleState::SIGNAL_HAZARD) {
        hazardOn = on;
    } else if (which == VehicleState::SIGNAL_REVERSE) {
        reverseLampsOn = on;
    }
    if (sounding) {
        ++soundedSignalCalls;
    }
}

void ZORVEKVehicleVisualEffects::ToggleDoors(bool open) {
    lastToggleDoorsOpen = open;
    ++toggleDoorsCalls;
}

void ZORVEKVehicleVisualEffects::SetWiperMode(MachineController::Wiper mode) {
    if (auto* machine = GetComponent<MachineController>()) {
        machine->wiperMode = mode;
    }
}

void ZORVEKVehicleVisualEffects::SetStrobes(bool on) { strobesOn = on; }

void ZORVEKVehicleVisualEffects::SetBrakeLights(const std::string& type) { brakeLights = type; }

void ZORVEKVehicleVisualEffects::SetCityLights(const std::string& type) { cityLights = type; }

void ZORVEKVehicleVisualEffects::SetCityLights(float level) { cityLightLevel = level; }

void ZORVEKVehicleVisualEffects::EnableColliderWithTrafficCar() { collidesWithTrafficCars = true; }
