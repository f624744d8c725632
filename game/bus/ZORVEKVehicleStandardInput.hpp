// The bus's input reader: turns steering, accelerator and brake into the vehicle controller's four inputs.
#pragma once

#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/input/KeyCode.hpp"

class MachineController;

namespace engine {
class VehicleController;
}

/// Sits on the bus beside MachineController. `IsControllable` gates every player control of the bus
/// (key handling, HUD reports, the body-pause key, horns, visual effects).
///
/// Every physics step it reads the named axes of the input layer (touch rig and platform) into the
/// four inputs and copies them to `target`; the machine swaps the pedal axes in reverse gear. The
/// body pause disables this component while the bus is frozen, so nothing reaches the controller then.
class ZORVEKVehicleStandardInput : public engine::Behaviour {
public:
    enum class ThrottleAndBrakeInput { SingleAxis = 0, SeparateAxes = 1 };

    /// Never changed by the game after construction.
    bool IsControllable = true;
    /// Taken from the same object when enabled and none is set.
    engine::Ref<engine::VehicleController> target;
    /// True at construction, forced off when the component wakes.
    bool continuousForwardAndReverse = true;
    /// Forced to SeparateAxes when the component wakes.
    ThrottleAndBrakeInput throttleAndBrakeInput = ThrottleAndBrakeInput::SingleAxis;
    std::string steerAxis = "Horizontal";
    std::string throttleAndBrakeAxis = "Vertical";
    /// The accelerator pedal in forward gear; swapped with brakeAxis in reverse gear by the machine.
    std::string throttleAxis = "Fire2";
    std::string brakeAxis = "Fire3";
    /// Not read: the handbrake follows the machine's parking brake.
    std::string handbrakeAxis = "Jump";
    engine::KeyCode resetVehicleKey = engine::KeyCode::Return;
    /// Set in reverse gear by the machine: the accelerator drives backwards and the brake pedal brakes.
    bool separateReverse = false;
    /// A vehicle reset is pending for the next physics step.
    bool m_doReset = false;
    float steerInput = 0.0f;
    float throttleInput = 0.0f;
    float brakeInput = 0.0f;
    float handbrakeInput = 0.0f;
    engine::Ref<MachineController> machineController;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;

    /// Reads the player's axes into the four inputs (done every physics step while controllable).
    void ReadUserInput();

private:
    /// Pedal readings t (throttle) and b (brake), each 0 .. 1.
    void ReadPedals(float& t, float& b) const;
    void MapPedals(float t, float b);
};
