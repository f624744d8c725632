// The engine states of the bus and the one-shot recovery state used after a crane reset.
#pragma once

#include "game/bus/VehicleState.hpp"

/// Engine off: stops the engine sound, lamps of the signals and reverse gear off, fuel use stops.
class EngineOff : public VehicleState {
public:
    void Enter(MachineController& machine) override;
    /// The engine key starts the engine.
    void HandleInput(MachineController& machine) override;
};

/// Engine on: starts the start sequence; New buses light the reverse lamps in reverse gear.
class EngineOn : public VehicleState {
public:
    void Enter(MachineController& machine) override;
    /// The engine key stops the engine.
    void HandleInput(MachineController& machine) override;
};

/// Recovery after a crane reset: while the machine is blinking, Exit runs at the end of each frame.
class BlinkingState final : public EngineOn {
public:
    void Enter(MachineController& machine) override;
    /// Restores the bus's collisions with traffic cars and clears the machine's blinking flag.
    void Exit(MachineController& machine);
};
