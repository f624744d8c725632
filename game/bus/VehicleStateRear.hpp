// The rear-light states of the bus: brake lights while braking, tail lights, off.
#pragma once

#include <string>

#include "game/bus/VehicleState.hpp"

/// Base of the rear-light states. Its input handler (all three share it) switches to the brake
/// lights while the brake is pressed and back to the previous rear state when it is released.
class RearLight : public VehicleState {
public:
    void HandleInput(MachineController& machine) override;
    /// Leaves the state; only the brake state does something.
    virtual void Exit(MachineController& machine);

    /// Braking as last seen by this state object.
    bool m_prevBrakes = false;
};

class RearBrake final : public RearLight {
public:
    void Enter(MachineController& machine) override;
    /// Plays the air-brake sound.
    void Exit(MachineController& machine) override;
    std::string type = "On";
};

class RearCity final : public RearLight {
public:
    void Enter(MachineController& machine) override;
    std::string type = "Tail";
};

class RearOff final : public RearLight {
public:
    void Enter(MachineController& machine) override;
    std::string type = "Off";
};
