// The reverse-gear states of New and Mod buses and the parking-brake states.
#pragma once

#include "game/bus/VehicleState.hpp"

/// Forward gear on a New or Mod bus; the gear key switches to reverse.
class ReverseOff : public VehicleState {
public:
    void Enter(MachineController& machine) override;
    void HandleInput(MachineController& machine) override;
};

/// Reverse gear on a New or Mod bus: the reverse lamps.
class ReverseOn final : public ReverseOff {
public:
    void Enter(MachineController& machine) override;
    void HandleInput(MachineController& machine) override;
};

/// Base of the parking-brake states; entering one does nothing, the brake itself is applied by the
/// machine and the input reader.
class PakingBrakeState : public VehicleState {
public:
    void HandleInput(MachineController& machine) override;
    virtual void OnParkingKeyPressed(MachineController& machine);
};

class ParkingOff final : public PakingBrakeState {
public:
    void OnParkingKeyPressed(MachineController& machine) override;
};

class ParkingOn final : public PakingBrakeState {
public:
    void OnParkingKeyPressed(MachineController& machine) override;
};
