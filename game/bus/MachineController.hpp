// The player bus's control state machine: engine, lamps, signals, doors, wipers, gear, parking brake and fuel tank.
#pragma once

#include <array>
#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/input/KeyCode.hpp"

class VehicleState;
class RearLight;
class SignalOff;
class DoorClose;
class ReverseOff;
class HeadlampOff;
class StrobesOff;
class PakingBrakeState;
class WiperOff;
class GameController;
class ZORVEKRigidbodyPause;
class ZORVEKVehicleStandardInput;
class ZORVEKVehicleCameraController;
class ZORVEKVehicleVisualEffects;
class ZORVEKVehicleAudio;

namespace engine {
class VehicleController;
}

/// One component on every bus template, beside the vehicle controller, the input reader, the body
/// pause, the sound model and the visual effects (all taken from its own object when it wakes).
///
/// It holds the current state object of each control group (the shared objects of VehicleState),
/// lets them handle the control keys every frame while the input reader is controllable, runs the
/// engine start sequence, keeps the pedal axes in step with the gear and carries the fuel tank.
/// The state pointers always point at the shared states, which live for the whole run.
class MachineController : public engine::Behaviour {
public:
    enum class Series { Old = 0, New = 1, Mod = 2 };
    enum class Headlamp { Off = 0, Near = 1, Far = 2, Dim = 3 };
    enum class Wiper { Off = 0, Intermittent = 1, Medium = 2 };

    /// First filling of a new career's tank, in litres.
    static constexpr float kFirstFilling = 67.0f;
    /// Share of the capacity an emergency refill gives.
    static constexpr float kEmergencyRefillShare = 0.33333334f;
    /// Money taken for the paid emergency refill (67 litres at the gas stations' 15 a litre).
    static constexpr int kRefillPrice = 1005;

    Series busSeries = Series::Old;
    engine::KeyCode turnEngineKey = engine::KeyCode::O;
    engine::KeyCode leftSignalKey = engine::KeyCode::Alpha1;
    engine::KeyCode rightSignalKey = engine::KeyCode::Alpha2;
    engine::KeyCode hazardSignalKey = engine::KeyCode::Alpha3;
    engine::KeyCode headlampKey = engine::KeyCode::Alpha4;
    engine::KeyCode dimKey = engine::KeyCode::Alpha5;
    engine::KeyCode strobeKey = engine::KeyCode::Alpha6;
    engine::KeyCode changeGearKey = engine::KeyCode::G;
    engine::KeyCode toggleDoorKey = engine::KeyCode::T;
    engine::KeyCode wiperKey = engine::KeyCode::LeftControl;
    engine::KeyCode parkingKey = engine::KeyCode::B;
    bool gearStateForward = true;
    /// Set by the gas station while the bus stands at a pump.
    bool inSPBU = false;
    RearLight* rearStates = nullptr;
    RearLight* prevRearState = nullptr;
    SignalOff* signalStates = nullptr;
    DoorClose* doorStates = nullptr;
    ReverseOff* reverseStates = nullptr;
    HeadlampOff* currentHeadlampStates = nullptr;
    StrobesOff* currentStrobesStates = nullptr;
    PakingBrakeState* parkingBrakesState = nullptr;
    Headlamp headlamp = Headlamp::Off;
    /// Written by the visual effects when a wiper state sets the mode.
    Wiper wiperMode = Wiper::Off;
    WiperOff* wiperState = nullptr;
    /// Tank size in litres.
    float capacity = 200.0f;
    /// Metres driven per litre; set on the bus template.
    float meterPerLiter = 1.0f;
    /// Seconds of real time between two fuel-usage steps; set on the bus template.
    float updateInSeconds = 1.0f;

private:
    float fuelLevel_ = 0.0f;

public:
    bool isBlinking = false;

private:
    VehicleState* engineState_ = nullptr;

public:
    engine::Ref<ZORVEKRigidbodyPause> vBodyPause;
    engine::Ref<ZORVEKVehicleStandardInput> vStandardInput;
    engine::Ref<ZORVEKVehicleCameraController> vCameraController;
    /// The fuel was set when the component woke; enables the run-out check.
    bool defaultFuelIsSet = false;
    /// Fuel usage is running.
    bool fuelCalculation = false;
    int gasAxisId = -1;
    /// Litres per metre, 1 / meterPerLiter, computed when the component starts.
    float perMeterConsumption = 0.0f;
    std::array<HeadlampOff*, 4> headlampStates{};
    Headlamp prevHeadlamp = Headlamp::Off;
    /// Request: set the fuel level to DesiredFuel at the start of the next frame.
    bool DoSetFuel = false;
    float DesiredFuel = 0.0f;
    engine::Ref<ZORVEKVehicleVisualEffects> vVisualEffects;
    engine::Ref<engine::VehicleController> vController;
    engine::Ref<ZORVEKVehicleAudio> vAudio;

    MachineController();
    ~MachineController() override;

    bool isEngineOn() const;
    bool isDoorsOpened() const;
    bool isStrobesOn() const;
    bool isParkingBrakeOn() const;
    bool IsBlinking() const { return isBlinking; }
    ZORVEKVehicleStandardInput* standardInput() const;
    /// The input reader exists and is controllable: the gate of every player control.
    bool IsControllable() const;

    /// The current engine state (`ENGINE_OFF` until changed).
    VehicleState* engineState() const { return engineState_; }
    /// The engineState setter: stores a different state and enters it; the current state is ignored.
    void ChangeEngineState(VehicleState* value);

    // Virtual operations, replaced all together by the mod vehicle's machine.
    virtual void StopEngine();
    /// Starts the start sequence when the bus is active in the scene, and returns at once.
    virtual void StartEngine();
    virtual void SetHeadlampOff();
    virtual void SetHeadlampNear();
    virtual void SetHeadlampFar();
    virtual void HeadlampDimOff();
    virtual void HeadlampDimOn();

    /// Engine on when off, off when on; only while enabled.
    void SwitchEngine();
    /// Stores `value` and enters it even when it is current; with ignoreControllerRig the
    /// interface's control rig is hidden around the change.
    void SetEngineState(VehicleState* value, bool ignoreControllerRig);
    /// Headlamp Off, Near, Far, Off ...; during a flash it goes to Off. Only while enabled.
    void SwitchHeadlamp();
    /// Enters the headlamp state of the current `headlamp` index.
    void ResetHeadlamp();
    void RevertHeadlamp();
    /// Strobes on when off, off when on; only while enabled.
    void ToggleStrobes();
    /// Keeps the pedal axes in step with the gear; nothing without a touch-input rig.
    void SyncAxisScale();
    void SyncAxis() { SyncAxisScale(); }
    /// Only stores the signal state that matches the series and gear; callers enter it.
    void ResetGearSignal(bool isGearChanged);
    void SetBlinkingState(bool on);

    float FuelLevel() const { return fuelLevel_; }
    void SetFuel(float litres);
    /// Adds a signed amount of litres; no limit to 0 or to the capacity.
    void UpdateFuel(float litres);
    /// In the career, writes the tank's level into the saved career at once: fuel bought (at a
    /// pump or as a refill) must not be lost when the route is left before the next save.
    void KeepFuelInCareer() const;
    void ResetFuel();
    void StartFuelCalculation();
    void StopFuelCalculation() { fuelCalculation = false; }
    /// The money choice of the run-out popup: a third of the tank, paid when the mode charges.
    void ExchangeEmptyFuel();
    /// The advertisement choice of the run-out popup: a confirmation whose button refills.
    void TriggerFuelRunOut();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine StartEngineProcess();
    engine::Routine CalculateUsage();
    void SetupFuel();
    void HandleControls();
    void CheckFuelRunOut();
    void ShowFuelRunOutPopup();
    /// Starts a new usage sequence in place of any that is still waiting for its next step.
    void RestartUsage();
    void SetLightObjects(bool nearOn, bool farOn);

    engine::RoutineHandle usageRoutine_;
};
