/*
 * Turns the player's axes into steering, throttle, brake and handbrake values and copies them to
 * the vehicle controller on each physics step. ReadUserInput passes the pedals through ReadPedals
 * and MapPedals, then lets the parking brake and a stopped engine override the result. While
 * IsControllable is off the axes are not read, and whatever the four fields hold is passed on.
 */
#include "game/bus/ZORVEKVehicleStandardInput.hpp"

#include <algorithm>

#include "engine/input/Input.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/bus/MachineController.hpp"

namespace {
constexpr float kPedalThreshold = 0.1f;
constexpr float kStandingSpeed = 0.1f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

void ZORVEKVehicleStandardInput::Awake() {
    throttleAndBrakeInput = ThrottleAndBrakeInput::SeparateAxes;
    continuousForwardAndReverse = false;
    machineController = engine::Ref<MachineController>(GetComponent<MachineController>());
}

void ZORVEKVehicleStandardInput::OnEnable() {
    if (!target) {
        target = engine::Ref<engine::VehicleController>(GetComponent<engine::VehicleController>());
    }
}

void ZORVEKVehicleStandardInput::Update() {
    // A key press shows for one frame only, and that frame may have no physics step, so it is held
    // in m_doReset until FixedUpdate uses it.
    if (target && IsControllable && engine::Input::GetKeyDown(resetVehicleKey)) {
        m_doReset = true;
    }
}

void ZORVEKVehicleStandardInput::FixedUpdate() {
    engine::VehicleController* vehicle = target.get();
    if (vehicle == nullptr) {
        return;
    }
    if (IsControllable) {
        ReadUserInput();
    }
    vehicle->steerInput = steerInput;
    vehicle->throttleInput = throttleInput;
    vehicle->brakeInput = brakeInput;
    vehicle->handbrakeInput = handbrakeInput;
    if (m_doReset) {
        vehicle->ResetVehicle();
        m_doReset = false;
    }
}

void ZORVEKVehicleStandardInput::ReadUserInput() {
    const MachineController* machine = machineController.get();
    steerInput = std::clamp(engine::Input::GetAxis(steerAxis), -1.0f, 1.0f);
    handbrakeInput = machine != nullptr && machine->isParkingBrakeOn() ? 1.0f : 0.0f;
    float t = 0.0f;
    float b = 0.0f;
    ReadPedals(t, b);
    MapPedals(t, b);
    // Must follow MapPedals, which writes the throttle anew on each call.
    if (handbrakeInput != 0.0f) {
        throttleInput = 0.0f;
    }
    if (machine == nullptr || !machine->isEngineOn()) {
        // With the engine off any brake reading brakes fully.
        throttleInput = 0.0f;
        brakeInput = b != 0.0f ? 1.0f : 0.0f;
    }
}

void ZORVEKVehicleStandardInput::ReadPedals(float& t, float& b) const {
    if (throttleAndBrakeInput == ThrottleAndBrakeInput::SeparateAxes) {
        t = Clamp01(engine::Input::GetAxis(throttleAxis));
        b = Clamp01(engine::Input::GetAxis(brakeAxis));
        return;
    }
    const float v = engine::Input::GetAxis(throttleAndBrakeAxis);
    t = Clamp01(v);
    // One axis serves both pedals by its sign: -0.6 gives t = 0 and b = 0.6.
    b = Clamp01(-v);
}

void ZORVEKVehicleStandardInput::MapPedals(float t, float b) {
    throttleInput = 0.0f;
    brakeInput = 0.0f;
    if (!continuousForwardAndReverse) {
        // In reverse, b carries the accelerator, as the machine swaps the axes: b = 0.8 and t = 0
        // give throttle -0.8 and brake 0.
        throttleInput = separateReverse ? -b : t;
        brakeInput = separateReverse ? t : b;
        return;
    }
    const float speed = target ? target->speed() : 0.0f;
    if (speed > kStandingSpeed) {
        throttleInput = t;
        brakeInput = b;
    } else if (b > kPedalThreshold) {
        throttleInput = -b;
    } else if (t > kPedalThreshold) {
        // While still rolling backwards, the accelerator brakes first and drives forwards only
        // once the speed is within 0.1 of standstill.
        if (speed < -kStandingSpeed) {
            brakeInput = t;
        } else {
            throttleInput = t;
        }
    }
}
