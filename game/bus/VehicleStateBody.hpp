// The door and wiper states of the bus.
#pragma once

#include "game/bus/VehicleState.hpp"

/// Doors closed. The door key (or `doorKeyPressed` set by another part) toggles the doors once
/// no door movement runs; a request made during a movement is carried out when it ends.
class DoorClose : public VehicleState {
public:
    void Enter(MachineController& machine) override;
    void HandleInput(MachineController& machine) override;

    bool isDoorOpen = false;
    /// A pending door toggle.
    bool doorKeyPressed = false;

protected:
    /// The state the door key leads to.
    virtual DoorClose* Other() const;
};

class DoorOpen final : public DoorClose {
public:
    void Enter(MachineController& machine) override;
    void HandleInput(MachineController& machine) override;

protected:
    DoorClose* Other() const override;
};

/// Wipers off; the wiper key cycles Off, Intermittent, Medium, Off.
class WiperOff : public VehicleState {
public:
    void Enter(MachineController& machine) override;
    void HandleInput(MachineController& machine) override;
};

class WiperIntermittent final : public WiperOff {
public:
    void Enter(MachineController& machine) override;
    void HandleInput(MachineController& machine) override;
};

class WiperMedium final : public WiperOff {
public:
    void Enter(MachineController& machine) override;
    void HandleInput(MachineController& machine) override;
};
