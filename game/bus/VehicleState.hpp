// The shared state objects of the bus's control state machine and their common base.
#pragma once

#include <array>

#include "engine/input/KeyCode.hpp"

class MachineController;
class EngineOff;
class EngineOn;
class HeadlampOff;
class HeadlampNear;
class HeadlampFar;
class HeadlampDim;
class StrobesOff;
class StrobesOn;
class SignalOff;
class SignalLeft;
class SignalRight;
class SignalHazard;
class SignalReverse;
class RearBrake;
class RearCity;
class RearOff;
class BlinkingState;
class DoorOpen;
class DoorClose;
class WiperOff;
class WiperIntermittent;
class WiperMedium;
class ReverseOff;
class ReverseOn;
class ParkingOff;
class ParkingOn;

/// A state of one control group of the bus (engine, headlamp, strobes, signal, rear lights,
/// doors, wipers, reverse gear, parking brake, recovery).
///
/// Every state is one shared object made before main and kept for the whole run; machines hold
/// pointers to them and other code compares those pointers with the shared objects
/// (`machine.engineState() == VehicleState::ENGINE_ON`). The latch fields of some states live
/// in these shared objects, so they assume one driven bus at a time.
class VehicleState {
public:
    static EngineOff* const ENGINE_OFF;
    static EngineOn* const ENGINE_ON;
    static HeadlampOff* const HEADLAMP_OFF;
    static HeadlampNear* const HEADLAMP_NEAR;
    static HeadlampFar* const HEADLAMP_FAR;
    static HeadlampDim* const HEADLAMP_DIM;
    static StrobesOff* const STROBES_OFF;
    static StrobesOn* const STROBES_ON;
    static SignalOff* const SIGNAL_OFF;
    static SignalLeft* const SIGNAL_LEFT;
    static SignalRight* const SIGNAL_RIGHT;
    static SignalHazard* const SIGNAL_HAZARD;
    static SignalReverse* const SIGNAL_REVERSE;
    static RearBrake* const REAR_BRAKE;
    static RearCity* const REAR_CITY;
    static RearOff* const REAR_OFF;
    static BlinkingState* const BLINKING;
    static DoorOpen* const DOOR_OPEN;
    static DoorClose* const DOOR_CLOSE;
    static WiperOff* const WIPER_OFF;
    static WiperIntermittent* const WIPER_INTERMITTENT;
    static WiperMedium* const WIPER_MEDIUM;
    static ReverseOff* const REVERSE_OFF;
    static ReverseOn* const REVERSE_ON;
    static ParkingOff* const PARKING_OFF;
    static ParkingOn* const PARKING_ON;

    /// The 26 shared objects in the order of the fields above.
    static const std::array<VehicleState*, 26>& States();

    virtual ~VehicleState() = default;

    /// Puts the bus into this state; the base does nothing.
    virtual void Enter(MachineController& machine);
    /// Handles this frame's keys while this state is current; the base enters the state again.
    virtual void HandleInput(MachineController& machine);

    /// Raises GameplayEvent::HUDChanged with the machine, only while its input reader is controllable.
    void TriggerHUDChanged(MachineController& machine);

protected:
    VehicleState() = default;
    VehicleState(const VehicleState&) = delete;
    VehicleState& operator=(const VehicleState&) = delete;

    /// The key went down in this frame (keyboard or an emulating touch button).
    static bool KeyDown(engine::KeyCode key);
    static bool KeyUp(engine::KeyCode key);
    /// Flips the gear, plays the gear-change cue and brings the pedal axes in step.
    static void FlipGear(MachineController& machine);

    /// The dashboard indicator lamps of the visual effects; each may be absent.
    enum class Indicator { Door, Fuel, Hazard, Park };
    /// Shows or hides an indicator object; nothing when the effects or the object are absent.
    static void SetIndicator(MachineController& machine, Indicator which, bool show);
};
