/*
 * Drives the bus's controls through shared state objects: each control group points at its current
 * state, Update passes input to these while the input reader is controllable, and a change stores
 * the new state and then calls its Enter. Awake must run before Start, because it finds the
 * neighbouring components and fills the headlamp table that Start uses. Starting the engine is a
 * timed routine that ends by switching fuel usage on. The component references are tested before
 * use, so a bus may lack some of them.
 */
#include "game/bus/MachineController.hpp"

#include <fmt/format.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputRig.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/bus/VehicleState.hpp"
#include "game/bus/VehicleStateBody.hpp"
#include "game/bus/VehicleStateEngine.hpp"
#include "game/bus/VehicleStateGear.hpp"
#include "game/bus/VehicleStateLamps.hpp"
#include "game/bus/VehicleStateRear.hpp"
#include "game/bus/VehicleStateSignal.hpp"
#include "game/bus/ZORVEKRigidbodyPause.hpp"
#include "game/bus/ZORVEKVehicleAudio.hpp"
#include "game/bus/ZORVEKVehicleCameraController.hpp"
#include "game/bus/ZORVEKVehicleStandardInput.hpp"
#include "game/bus/ZORVEKVehicleVisualEffects.hpp"
#include "game/core/GameController.hpp"
#include "game/route/GameMode.hpp"
#include "game/route/UIController.hpp"

namespace {
constexpr float kLampsOffWhileCranking = 0.9f;
// Counted from the end of the first wait, so the engine counts as running 0.9 + 1.6 = 2.5 seconds
// after the start began.
constexpr float kCrankingToRunning = 1.6f;

void SetActiveIfPresent(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}
}  // namespace

// The engine state is the one group set this early; Start enters whatever is stored by then
// instead of choosing a state itself.
MachineController::MachineController() : engineState_(VehicleState::ENGINE_OFF) {}

MachineController::~MachineController() = default;

bool MachineController::isEngineOn() const { return engineState_ == VehicleState::ENGINE_ON; }

bool MachineController::isDoorsOpened() const { return doorStates == VehicleState::DOOR_OPEN; }

bool MachineController::isStrobesOn() const { return currentStrobesStates == VehicleState::STROBES_ON; }

bool MachineController::isParkingBrakeOn() const { return parkingBrakesState == VehicleState::PARKING_ON; }

ZORVEKVehicleStandardInput* MachineController::standardInput() const { return vStandardInput.get(); }

// Without an input reader this is false, and Update then skips HandleControls altogether.
bool MachineController::IsControllable() const {
    const ZORVEKVehicleStandardInput* input = vStandardInput.get();
    return input != nullptr && input->IsControllable;
}

void MachineController::ChangeEngineState(VehicleState* value) {
    if (value == nullptr || value == engineState_) {
        return;
    }
    // Stored before Enter, so that code reached from Enter already sees the new state through
    // isEngineOn.
    engineState_ = value;
    engineState_->Enter(*this);
}

void MachineController::StopEngine() {
    if (vAudio) {
        vAudio->DoEngineStopAudio(2.0f);
    }
}

// On an inactive bus nothing is started, so fuelCalculation and the body pause stay as they were.
void MachineController::StartEngine() {
    if (gameObject().activeInHierarchy()) {
        StartRoutine(StartEngineProcess());
    }
}

// Sets both lamps outright, so no earlier combination survives a change.
void MachineController::SetLightObjects(bool nearOn, bool farOn) {
    if (!vVisualEffects) {
        return;
    }
    SetActiveIfPresent(vVisualEffects->nearLight, nearOn);
    SetActiveIfPresent(vVisualEffects->farLight, farOn);
}

void MachineController::SetHeadlampOff() {
    SetLightObjects(false, false);
    // The dashboard indicators are switched for the New series alone; the lamps themselves change
    // for every series.
    if (busSeries == Series::New && vVisualEffects) {
        SetActiveIfPresent(vVisualEffects->farlightIndicator, false);
        SetActiveIfPresent(vVisualEffects->nearLightIndicator, false);
    }
}

void MachineController::SetHeadlampNear() {
    SetLightObjects(true, false);
    if (busSeries == Series::New && vVisualEffects) {
        SetActiveIfPresent(vVisualEffects->nearLightIndicator, true);
        SetActiveIfPresent(vVisualEffects->farlightIndicator, false);
    }
}

void MachineController::SetHeadlampFar() {
    SetLightObjects(false, true);
    if (busSeries == Series::New && vVisualEffects) {
        SetActiveIfPresent(vVisualEffects->farlightIndicator, true);
        SetActiveIfPresent(vVisualEffects->nearLightIndicator, false);
    }
}

void MachineController::HeadlampDimOff() {}

// Lights the far lamp for a flash but leaves the dashboard indicators as they are. The headlamp
// index is not changed here either.
void MachineController::HeadlampDimOn() {
    if (vAudio) {
        vAudio->DoDimmerAudio();
    }
    SetLightObjects(false, true);
    if (vVisualEffects) {
        vVisualEffects->SetCityLights(1.0f);
    }
}

void MachineController::SwitchEngine() {
    if (!enabled()) {
        return;
    }
    // The two states have different classes, so one is cast to the common base to give the
    // conditional a single type.
    ChangeEngineState(engineState_ == VehicleState::ENGINE_ON ? static_cast<VehicleState*>(VehicleState::ENGINE_OFF)
                                                              : VehicleState::ENGINE_ON);
}

// Unlike ChangeEngineState, this has no check for the current state, so it can run Enter again on
// purpose.
void MachineController::SetEngineState(VehicleState* value, bool ignoreControllerRig) {
    GameController* gc = GameController::Instance();
    UIController* ui = gc != nullptr ? gc->uiController.get() : nullptr;
    if (ignoreControllerRig && ui != nullptr) {
        SetActiveIfPresent(ui->controllerRig, false);
    }
    engineState_ = value;
    if (engineState_ != nullptr) {
        engineState_->Enter(*this);
    }
    // The rig ends up active even if it was hidden before the call.
    if (ignoreControllerRig && ui != nullptr) {
        SetActiveIfPresent(ui->controllerRig, true);
    }
}

void MachineController::SwitchHeadlamp() {
    if (!enabled()) {
        return;
    }
    int next = static_cast<int>(headlamp) + 1;
    // The table has four entries, and the limit of 3 keeps Dim out of the cycle: Far (2) goes to 3
    // and wraps to Off, and so does Dim (3), which goes to 4.
    if (next >= static_cast<int>(headlampStates.size()) - 1) {
        next = static_cast<int>(Headlamp::Off);
    }
    headlamp = static_cast<Headlamp>(next);
    ResetHeadlamp();
}

void MachineController::ResetHeadlamp() { headlampStates[static_cast<std::size_t>(headlamp)]->Enter(*this); }

// Changes the index alone; the lamps follow when ResetHeadlamp enters that state.
void MachineController::RevertHeadlamp() { headlamp = prevHeadlamp; }

void MachineController::ToggleStrobes() {
    if (!enabled()) {
        return;
    }
    currentStrobesStates = currentStrobesStates == VehicleState::STROBES_ON
                               ? VehicleState::STROBES_OFF
                               : static_cast<StrobesOff*>(VehicleState::STROBES_ON);
    currentStrobesStates->Enter(*this);
}

void MachineController::SyncAxisScale() {
    engine::InputRig* rig = engine::InputRig::active();
    ZORVEKVehicleStandardInput* input = vStandardInput.get();
    if (rig == nullptr || input == nullptr) {
        return;
    }
    // In reverse the pedals trade places: the touch axis changes sign and the throttle and brake
    // swap their button names. The camera is given the new throttle name below so that it keeps
    // watching the right pedal.
    if (engine::AxisConfig* axis = rig->GetAxisConfig(input->throttleAndBrakeAxis, gasAxisId)) {
        axis->scale = gearStateForward ? 1.0f : -1.0f;
    }
    input->separateReverse = !gearStateForward;
    input->throttleAxis = gearStateForward ? "Fire2" : "Fire3";
    input->brakeAxis = gearStateForward ? "Fire3" : "Fire2";
    if (vCameraController) {
        vCameraController->smoothFollow.throttleActive = input->throttleAxis;
    }
}

void MachineController::ResetGearSignal(bool isGearChanged) {
    if (busSeries != Series::Old) {
        signalStates = VehicleState::SIGNAL_OFF;
        return;
    }
    // Without a gear change the signal is chosen from the gear alone. With one, only off and
    // reverse are exchanged, so another signal already running survives the shift.
    if (!isGearChanged) {
        signalStates = gearStateForward ? VehicleState::SIGNAL_OFF : static_cast<SignalOff*>(VehicleState::SIGNAL_REVERSE);
        return;
    }
    if (gearStateForward && signalStates == VehicleState::SIGNAL_REVERSE) {
        signalStates = VehicleState::SIGNAL_OFF;
    } else if (!gearStateForward && signalStates == VehicleState::SIGNAL_OFF) {
        signalStates = VehicleState::SIGNAL_REVERSE;
    }
}

// Enter runs when blinking is switched on; switching it off only clears the flag, which stops the
// calls in Update.
void MachineController::SetBlinkingState(bool on) {
    isBlinking = on;
    if (on) {
        VehicleState::BLINKING->Enter(*this);
    }
}

engine::Routine MachineController::StartEngineProcess() {
    if (vAudio) {
        vAudio->DoEngineStartAudio();
    }
    // The lamps go dark while the engine cranks. A headlamp choice made during the first 0.9
    // seconds is overwritten when this value is put back.
    const Headlamp remembered = headlamp;
    headlamp = Headlamp::Off;
    ResetHeadlamp();
    co_await engine::WaitForSeconds(kLampsOffWhileCranking);
    headlamp = remembered;
    ResetHeadlamp();
    co_await engine::WaitForSeconds(kCrankingToRunning);
    // This only stores the signal state, so Enter has to follow for it to take effect.
    ResetGearSignal(false);
    signalStates->Enter(*this);
    if (busSeries == Series::New) {
        reverseStates->Enter(*this);
    }
    if (vAudio) {
        vAudio->TurnEngineSound(true);
    }
    if (vBodyPause) {
        vBodyPause->pause = false;
    }
    // Set before the usage sequence is restarted, so the sequence finds usage already running.
    fuelCalculation = true;
    RestartUsage();
}

void MachineController::Awake() {
    // Cleared before SetupFuel below; until it is true, Update does not check for an empty tank.
    defaultFuelIsSet = false;
    vStandardInput = engine::Ref<ZORVEKVehicleStandardInput>(GetComponent<ZORVEKVehicleStandardInput>());
    vController = engine::Ref<engine::VehicleController>(GetComponent<engine::VehicleController>());
    vAudio = engine::Ref<ZORVEKVehicleAudio>(GetComponent<ZORVEKVehicleAudio>());
    vBodyPause = engine::Ref<ZORVEKRigidbodyPause>(GetComponent<ZORVEKRigidbodyPause>());
    vVisualEffects = engine::Ref<ZORVEKVehicleVisualEffects>(GetComponent<ZORVEKVehicleVisualEffects>());
    // The order must match the Headlamp enum, whose value is used directly as the index.
    headlampStates = {VehicleState::HEADLAMP_OFF, VehicleState::HEADLAMP_NEAR, VehicleState::HEADLAMP_FAR,
                      VehicleState::HEADLAMP_DIM};
    SetupFuel();
}

void MachineController::Start() {
    isBlinking = false;
    // A meterPerLiter of 50 gives 0.02 litres per metre. The template's value must not be zero.
    perMeterConsumption = 1.0f / meterPerLiter;
    signalStates = VehicleState::SIGNAL_OFF;
    rearStates = VehicleState::REAR_OFF;
    doorStates = VehicleState::DOOR_CLOSE;
    wiperState = VehicleState::WIPER_OFF;
    reverseStates = VehicleState::REVERSE_OFF;
    currentStrobesStates = VehicleState::STROBES_OFF;
    parkingBrakesState = VehicleState::PARKING_OFF;
    // Entering begins only after every group has a state, so an Enter that looks at another group
    // does not meet a null pointer.
    ResetHeadlamp();
    engineState_->Enter(*this);
    signalStates->Enter(*this);
    rearStates->Enter(*this);
    currentStrobesStates->Enter(*this);
    parkingBrakesState->Enter(*this);
    // Matching the current values keeps the first Update from taking the starting state for a
    // change.
    prevRearState = rearStates;
    prevHeadlamp = headlamp;
    if (engine::GameObject* camera = engine::GameObject::FindWithTag("MainCamera")) {
        vCameraController = engine::Ref<ZORVEKVehicleCameraController>(camera->GetComponent<ZORVEKVehicleCameraController>());
    }
    engine::Log::Info(fmt::format("Start machine controller: {}", fuelLevel_));
}

void MachineController::Update() {
    // Applied first, so that the run-out check later in this frame sees the requested level.
    if (DoSetFuel) {
        DoSetFuel = false;
        fuelLevel_ = DesiredFuel;
    }
    if (IsControllable()) {
        HandleControls();
    }
    if (defaultFuelIsSet) {
        CheckFuelRunOut();
    }
    // Dim is left out so that a flash does not replace the remembered lamp: going from Near to Dim
    // keeps prevHeadlamp at Near, and RevertHeadlamp can return to it.
    if (headlamp != Headlamp::Dim && headlamp != prevHeadlamp) {
        prevRearState = rearStates;
        prevHeadlamp = headlamp;
    }
    // Exit is called every frame while blinking lasts, unlike Enter, which is called once per
    // switch-on.
    if (isBlinking) {
        VehicleState::BLINKING->Exit(*this);
    }
}

void MachineController::HandleControls() {
    rearStates->HandleInput(*this);
    signalStates->HandleInput(*this);
    doorStates->HandleInput(*this);
    // The Old series shows reverse through its signal states instead, as ResetGearSignal does with
    // SIGNAL_REVERSE.
    if (busSeries != Series::Old) {
        reverseStates->HandleInput(*this);
    }
    if (engine::Input::GetKeyDown(headlampKey)) {
        SwitchHeadlamp();
    }
    if (engine::Input::GetKeyDown(strobeKey)) {
        ToggleStrobes();
    }
    engineState_->HandleInput(*this);
    // Looked up after the headlamp key was handled, so a lamp chosen this frame already receives
    // this frame's input.
    headlampStates[static_cast<std::size_t>(headlamp)]->HandleInput(*this);
    wiperState->HandleInput(*this);
    parkingBrakesState->HandleInput(*this);
    // A bus held for a stop has its input reader switched off and the handbrake pulled by the stop: the
    // parking brake's state must not let it go while the stop holds the bus.
    const ZORVEKVehicleStandardInput* input = standardInput();
    if (vController && (input == nullptr || input->enabled())) {
        // Written each frame that the player has control, which overrides other values; once
        // control is lost, the last one stays.
        vController->handbrakeInput = isParkingBrakeOn() ? 1.0f : 0.0f;
    }
}
