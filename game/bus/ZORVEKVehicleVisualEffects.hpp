// The bus's lamps, signals, doors, gauges, wipers, rain, mirrors and strobes as the control states drive them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/math/AnimationCurve.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Renderer.hpp"
#include "game/bus/MachineController.hpp"
#include "game/bus/Wiper.hpp"
#include "game/core/GameplayEvent.hpp"

class VehicleState;
class StrobesController;
class ZORVEKVehicleAudio;
class ZORVEKVehicleStandardInput;
namespace engine {
class Collider;
class Texture;
class VehicleController;
}  // namespace engine

/// What the player sees of the control state machine's decisions. Every reference authored on the
/// template is optional where the lamps of the chosen lighting mode do not need it; a missing one is
/// skipped. The virtual operations may be replaced by the effects of vehicles assembled from parts.
class ZORVEKVehicleVisualEffects : public engine::Behaviour {
public:
    /// Object: lamps are objects switched on and off; Emission: lamps are lit through their materials.
    enum class LightMode { Object = 0, Emission = 1 };
    static constexpr const char* DoorAnimParamIsOpen = "isDoorOpen";
    /// Half-period of every blink.
    static constexpr float kBlinkSeconds = 0.18f;

    // --- authored: body, collider, cameras, steering wheel
    engine::Ref<engine::GameObject> vehicleModel;
    engine::Ref<engine::GameObject> vehicleCollider;
    engine::Ref<engine::Camera> rearCameraRight;
    engine::Ref<engine::Camera> rearCameraLeft;
    engine::Ref<engine::GameObject> gps;
    engine::Ref<engine::Transform> steeringWheel;
    float degreesOfRotation = 420.0f;
    // --- authored: lamps
    LightMode lightingMode = LightMode::Emission;
    int cityLightIndex = 0;
    int brakeLightIndex = 0;
    engine::Ref<engine::GameObject> nearLight;
    engine::Ref<engine::GameObject> farLight;
    engine::Ref<engine::Renderer> bodyRenderer;
    engine::Ref<engine::GameObject> turnRightSignal;
    engine::Ref<engine::GameObject> turnLeftSignal;
    float autoCancelSignalAngle = 30.0f;
    engine::Ref<engine::Renderer> cityLight;
    engine::Ref<engine::Renderer> brakeLight;
    engine::Ref<engine::Renderer> frontReverse;
    engine::Ref<engine::Renderer> rearReverse;
    engine::Ref<engine::Renderer> frontHazard;
    engine::Ref<engine::Renderer> rearHazard;
    // --- authored: doors
    engine::Ref<engine::GameObject> frontDoor;
    engine::Ref<engine::GameObject> rearDoor;
    engine::Ref<engine::GameObject> frontDoorPoint;
    engine::Ref<engine::GameObject> rearDoorPoint;
    engine::Ref<engine::GameObject> frontStairPoint;
    engine::Ref<engine::GameObject> rearStairPoint;
    engine::Ref<engine::Animator> doorAnimator;
    // --- authored: wipers and rain
    engine::Ref<engine::GameObject> leftWiper;
    engine::Ref<engine::GameObject> rightWiper;
    engine::Ref<engine::GameObject> topWiper;
    std::vector<std::shared_ptr<engine::Texture>> rainDropsDensityTextures;
    engine::AnimationCurve rTurnCurve;
    engine::AnimationCurve lTurnCurve;
    engine::AnimationCurve tTurnCurve;
    engine::Vector3 rLocalRotationEnd;
    engine::Vector3 lLocalRotationEnd;
    engine::Vector3 tLocalRotationEnd;
    float fullAnimationTime = 2.0f;
    std::shared_ptr<engine::RenderTexture> rainDropsBuffer;
    std::shared_ptr<engine::Material> rainDropMaterial;
    std::shared_ptr<engine::Material> rainClearMaterial;
    // --- authored: needles
    engine::Ref<engine::Transform> speedometer;
    engine::Vector3 speedoActiveAxis;
    float speedoMinValue = 0.0f;
    float speedoMaxValue = 0.0f;
    float speedoStep = 0.0f;
    engine::Ref<engine::Transform> rpm;
    engine::Vector3 rpmActiveAxis;
    float rpmMinValue = 0.0f;
    float rpmMaxValue = 0.0f;
    float rpmStep = 0.0f;
    // --- authored: mirrors
    engine::Ref<engine::MeshRenderer> bodyMeshRenderer;
    int leftRearviewMatIndex = 0;
    int rightRearviewMatIndex = 0;
    engine::Ref<engine::Renderer> rearMirrorLeft;
    engine::Ref<engine::Renderer> rearMirrorRight;
    std::shared_ptr<engine::Material> leftRearviewEnabledMat;
    std::shared_ptr<engine::Material> rightRearviewEnabledMat;
    std::shared_ptr<engine::Material> leftRearviewDisabledMat;
    std::shared_ptr<engine::Material> rightRearviewDisabledMat;
    // --- authored: seats and dashboard lamps
    int passengerCountLimit = 0;
    engine::Ref<engine::GameObject> fuelIndicator;
    engine::Ref<engine::GameObject> nearLightIndicator;
    engine::Ref<engine::GameObject> farlightIndicator;
    engine::Ref<engine::GameObject> hazardIndicator;
    engine::Ref<engine::GameObject> parkIndicator;
    engine::Ref<engine::GameObject> doorIndicator;
    engine::Ref<engine::GameObject> leftSignIndicator;
    engine::Ref<engine::GameObject> rightSignIndicator;

    // --- run-time
    std::vector<engine::Ref<engine::Collider>> colliderList;
    engine::Ref<engine::VehicleController> m_vehicle;
    engine::Ref<ZORVEKVehicleAudio> m_audio;
    engine::Ref<MachineController> m_machineController;
    engine::Ref<ZORVEKVehicleStandardInput> m_vehicleStandardInput;
    engine::Ref<StrobesController> m_strobesController;
    engine::Ref<engine::Renderer> leftSignal;
    engine::Ref<engine::Renderer> rightSignal;
    std::map<std::string, float> LightEmission;
    /// 0 while the doors rest, rising from 0 to 1 while the door sequence turns them.
    float doorTimer = 0.0f;
    std::vector<Wiper> wipers;
    float animTime = 0.0f;
    /// Rain on the bus: Stop 0, RainLight 1, RainMedium 2, RainHeavy 3; a subclass may set these.
    int rainDropState = 0;
    bool isRainDropped = false;
    bool isCoveredFromRain = false;
    std::shared_ptr<engine::Material> shutDownLeftMat;
    std::shared_ptr<engine::Material> shutDownRightMat;
    bool isMirrorShuttedDown = false;

    /// Which signals TurnSignal last left on, for the interface and tests.
    bool leftSignalOn = false;
    bool rightSignalOn = false;
    bool hazardOn = false;
    bool reverseLampsOn = false;
    /// TurnSignal calls made with `sounding` so far.
    int soundedSignalCalls = 0;
    /// The open flag of the last ToggleDoors call, and how many were made.
    bool lastToggleDoorsOpen = false;
    int toggleDoorsCalls = 0;
    bool strobesOn = false;
    /// Emission level names last given to the rear lamps: "Off", "Tail" or "On".
    std::string brakeLights = "Off";
    std::string cityLights = "Off";
    float cityLightLevel = 0.0f;
    bool collidesWithTrafficCars = true;

    ~ZORVEKVehicleVisualEffects() override = default;

    // Virtual slots, in order.
    virtual void OnStart();
    virtual void CalculateLocalBounds();
    virtual void OnVehicleCameraChanged(const GameplayEvent::VehicleCameraChanged& event);
    virtual void Initialize();
    virtual void OnUpdate() {}
    /// `state` is SIGNAL_LEFT, SIGNAL_RIGHT, SIGNAL_HAZARD or SIGNAL_REVERSE.
    virtual void TurnSignal(VehicleState* state, bool on, bool sounding);
    /// `open`: the doors are open now and are to close.
    virtual void ToggleDoors(bool open);
    virtual void SetWiperMode(MachineController::Wiper mode);
    virtual void EnableRearviewMirror(bool leftMirrorActive, bool rightMirrorActive);

    static void EnableMaterial(engine::Renderer* renderer, const std::string& keyword, int index);
    static void TurnLightEmission(engine::Renderer* renderer, float emission, int index);
    void SetBrakeLights(float value);
    void SetCityLights(float value);
    void SetBrakeLights(const std::string& type);
    void SetCityLights(const std::string& type);
    float DoorTimer() const { return doorTimer; }
    void SetStrobes(bool isOn);
    bool HaveAnyStrobeElement() const;
    void OnCoveredFromRain(const GameplayEvent::RoofAroundWindshield& event);
    void ShutdownMirror();
    const engine::Bounds& localBounds();
    engine::Collider* vehicleColliderComponent();
    void AddColliderList(engine::Collider* collider);
    void RemoveColliderList(engine::Collider* collider);
    int CountColliderList() const { return static_cast<int>(colliderList.size()); }
    void EnableColliderWithTrafficCar();
    void DisableColliderWithTrafficCar();
    void BlinkVehicleModel();

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

protected:
    engine::Bounds _localBounds;
    bool _localBoundsCalculated = false;
    engine::Ref<engine::Collider> _vehicleColliderComponent;

private:
    engine::Routine LightBlinking(engine::Ref<engine::GameObject> light, bool sounding);
    engine::Routine LightBlinking(engine::Ref<engine::Renderer> light, bool sounding,
                                  engine::Ref<engine::GameObject> indicator, int materialIndex);
    engine::Routine LightBlinking(std::vector<engine::Ref<engine::Renderer>> lights, bool sounding, int materialIndex);
    engine::Routine TrackFrontWheelsAngle(VehicleState* state);
    engine::Routine ToggleDoorsRoutine(float fromAngle, float toAngle);
    engine::Routine InitWiper();
    engine::Routine Drops();
    engine::Routine SelfDry();
    void TurnSignalObjects(VehicleState* state, bool on, bool sounding);
    void TurnSignalEmission(VehicleState* state, bool on, bool sounding);
    void StopBlink(engine::RoutineHandle& handle);
    void SignalsAudio(bool on);
    void UpdateGauges();
    void SetMirrorCameras(bool left, bool right, bool driverView);
    bool IsControllable() const;
    /// The player's left and right mirror settings (off without a player).
    static std::pair<bool, bool> MirrorSettings();
    static void SetLevel(engine::Renderer* renderer, float level) { TurnLightEmission(renderer, level, -1); }
    float Level(const char* name) const;

    engine::RoutineHandle rightBlink_;
    engine::RoutineHandle leftBlink_;
    engine::RoutineHandle hazardBlink_;
    engine::RoutineHandle cancelWatcher_;
    engine::RoutineHandle doorRoutine_;
};
