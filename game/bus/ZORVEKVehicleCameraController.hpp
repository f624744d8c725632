// The vehicle camera on the gameplay scene's main camera: five modes that show the player's bus.
#pragma once

#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/input/KeyCode.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/bus/CameraAttachTo.hpp"
#include "game/bus/CameraMouseOrbit.hpp"
#include "game/bus/CameraSmoothFollow.hpp"
#include "game/bus/CinematicCameraModes.hpp"
#include "game/bus/VehicleCameraMode.hpp"
#include "game/core/GameplayEvent.hpp"

namespace engine {
class VehicleViewConfig;
}

/// Runs exactly one camera mode after all other per-frame work. Mode switches asked for by the key,
/// SetCameraMode or ResetSmoothFollowCamera take effect in the next per-frame step; the message
/// `GameplayEvent::VehicleCameraChanged` is raised at once. The game controller sets `target` to the
/// spawned bus; the bus's view configuration may replace it by its look-at point.
class ZORVEKVehicleCameraController : public engine::Behaviour {
public:
    using Mode = VehicleCameraMode;

    /// The requested camera mode; only 0 to 4 are valid.
    Mode mode = Mode::SmoothFollow;
    /// The object whose transform the camera follows; absent before a bus is spawned.
    engine::Ref<engine::GameObject> target;
    bool followCenterOfMass = false;
    engine::KeyCode changeCameraKey = engine::KeyCode::C;

    CameraAttachTo attachTo;
    CameraSmoothFollow smoothFollow;
    CameraMouseOrbit mouseOrbit;
    CinematicCameraView_01 Cinematic_01;
    ::Flycam Flycam;
    FollowTop followTop;
    CameraDeck cameraDeck;
    FrontView frontView;

    /// Modes the player can reach: 3 at first, then 4, or 5 with a deck view point.
    int totalVehicleCamera = 3;

    ZORVEKVehicleCameraController() = default;
    /// A copy gets the authored fields; its cycle is made when it is enabled.
    ZORVEKVehicleCameraController(const ZORVEKVehicleCameraController& other);
    ZORVEKVehicleCameraController& operator=(const ZORVEKVehicleCameraController&) = delete;

    void SetCameraMode(Mode newMode);
    void NextCameraMode();
    void ResetSmoothFollowCamera();
    void ResetCamera();
    void SaveStateOnExitRoute();
    void RestoreStateOnEnterRoute();
    void SetViewConfig(engine::VehicleViewConfig* viewConfig);
    void DefaultAlign();
    void SetTotalCamera(const GameplayEvent::PlayerLoaded& message);
    void AdquireTarget();
    void ComputeTargetOffset();

    /// The mode that ran last.
    Mode prevMode() const { return m_prevMode; }
    /// The world-space centre-of-mass offset of this frame.
    engine::Vector3 targetOffset() const { return m_targetOffset; }
    /// The controller on the camera tagged "MainCamera", or null.
    static ZORVEKVehicleCameraController* Main();

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    CameraMode* ModeAt(Mode m) const;
    engine::Transform* TargetTransform() const { return target ? &target->transform() : nullptr; }
    /// The view configuration of the target, or of the vehicle it is a point of.
    engine::VehicleViewConfig* TargetViewConfig() const;
    bool HasDeck() const;

    engine::Transform* m_transform = nullptr;
    Mode m_prevMode = Mode::SmoothFollow;
    std::vector<CameraMode*> m_cameraModes;
    engine::Ref<engine::GameObject> m_prevTarget;
    engine::Ref<engine::Rigidbody> m_targetRigidbody;
    engine::Vector3 m_localTargetOffset = engine::Vector3::zero();
    engine::Vector3 m_targetOffset = engine::Vector3::zero();
};
