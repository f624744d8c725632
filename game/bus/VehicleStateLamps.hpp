// The headlamp and strobe states of the bus.
#pragma once

#include "game/bus/VehicleState.hpp"

/// Headlamps off; its input handler (shared by Near and Far) starts a headlight flash on the dim key.
class HeadlampOff : public VehicleState {
public:
    void Enter(MachineController& machine) override;
    void HandleInput(MachineController& machine) override;
};

/// Near lights on, rear lights to tail lights.
class HeadlampNear final : public HeadlampOff {
public:
    void Enter(MachineController& machine) override;
};

/// Far lights on, rear lights to tail lights.
class HeadlampFar final : public HeadlampOff {
public:
    void Enter(MachineController& machine) override;
};

/// Headlight flash while the dim key is held; releasing it restores the previous headlamp mode.
class HeadlampDim final : public HeadlampOff {
public:
    void Enter(MachineController& machine) override;
    void HandleInput(MachineController& machine) override;
};

/// Strobes off. The strobe key is handled by the machine.
class StrobesOff : public VehicleState {
public:
    void Enter(MachineController& machine) override;
};

class StrobesOn final : public StrobesOff {
public:
    void Enter(MachineController& machine) override;
};
