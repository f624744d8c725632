/*
 * Steers the gameplay camera by keeping one of several mode objects active and handing it the
 * camera transform, the target transform and a target offset in each LateUpdate. The methods that
 * choose a mode only change `mode` and send an event; LateUpdate compares it with m_prevMode and
 * then disables the old mode object and enables and resets the new one. A new target is noticed
 * the same way through m_prevTarget. OnEnable must have run first, because it supplies the camera
 * transform and the list of modes.
 */
#include "game/bus/ZORVEKVehicleCameraController.hpp"

#include "engine/input/Input.hpp"
#include "engine/vehicle/VehicleViewConfig.hpp"
#include "game/core/EventManager.hpp"

// Copies the settings and the mode objects but leaves out the runtime state. The entries of
// m_cameraModes point into their own controller, so copying them would make the copy drive the
// modes of the original; OnEnable builds the list afresh.
ZORVEKVehicleCameraController::ZORVEKVehicleCameraController(const ZORVEKVehicleCameraController& other)
    : engine::Behaviour(other),
      mode(other.mode),
      target(other.target),
      followCenterOfMass(other.followCenterOfMass),
      changeCameraKey(other.changeCameraKey),
      attachTo(other.attachTo),
      smoothFollow(other.smoothFollow),
      mouseOrbit(other.mouseOrbit),
      Cinematic_01(other.Cinematic_01),
      Flycam(other.Flycam),
      followTop(other.followTop),
      cameraDeck(other.cameraDeck),
      frontView(other.frontView),
      totalVehicleCamera(other.totalVehicleCamera) {}

ZORVEKVehicleCameraController* ZORVEKVehicleCameraController::Main() {
    engine::GameObject* camera = engine::GameObject::FindWithTag("MainCamera");
    return camera != nullptr ? camera->GetComponent<ZORVEKVehicleCameraController>() : nullptr;
}

void ZORVEKVehicleCameraController::Awake() {
    // Registered from Awake to OnDestroy and not tied to enabling, so the camera count can be
    // updated while the component is disabled.
    EventManager::AddListener<GameplayEvent::PlayerLoaded>(this, &ZORVEKVehicleCameraController::SetTotalCamera);
}

void ZORVEKVehicleCameraController::OnDestroy() {
    EventManager::RemoveListener<GameplayEvent::PlayerLoaded>(this, &ZORVEKVehicleCameraController::SetTotalCamera);
}

// Gives null for a number outside the list, which includes every mode before OnEnable has filled
// it. A negative value becomes a huge index and is caught by the same test.
CameraMode* ZORVEKVehicleCameraController::ModeAt(Mode m) const {
    const auto index = static_cast<std::size_t>(m);
    return index < m_cameraModes.size() ? m_cameraModes[index] : nullptr;
}

engine::VehicleViewConfig* ZORVEKVehicleCameraController::TargetViewConfig() const {
    // The look-at point that replaces the bus as target carries no configuration of its own.
    return target ? target->GetComponentInParent<engine::VehicleViewConfig>() : nullptr;
}

bool ZORVEKVehicleCameraController::HasDeck() const {
    const engine::VehicleViewConfig* config = TargetViewConfig();
    return config != nullptr && config->HasDeckViewPoint();
}

void ZORVEKVehicleCameraController::OnEnable() {
    m_transform = &transform();
    // ModeAt uses the enum value as an index here, so the order has to match VehicleCameraMode.
    m_cameraModes = {&smoothFollow, &attachTo, &cameraDeck, &mouseOrbit, &Cinematic_01};
    // Has to come before AdquireTarget, which passes the view configuration to these modes and may
    // reset the active one.
    for (CameraMode* m : m_cameraModes) m->Initialize(*m_transform);
    AdquireTarget();
    ComputeTargetOffset();
    // Taken after AdquireTarget, which may have swapped the target for its look-at point; an
    // earlier copy would look like a new target in LateUpdate.
    m_prevTarget = target;
    if (CameraMode* active = ModeAt(mode)) {
        active->OnEnable(*m_transform, TargetTransform(), m_targetOffset);
        active->Reset(*m_transform, TargetTransform(), m_targetOffset);
    }
    m_prevMode = mode;
}

void ZORVEKVehicleCameraController::OnDisable() {
    if (CameraMode* active = ModeAt(mode); active != nullptr && m_transform != nullptr) {
        active->OnDisable(*m_transform, TargetTransform(), m_targetOffset);
    }
}

void ZORVEKVehicleCameraController::AdquireTarget() {
    if (target) {
        if (auto* config = target->GetComponent<engine::VehicleViewConfig>()) {
            if (config->lookAtPoint) target = engine::Ref<engine::GameObject>(&config->lookAtPoint->gameObject());
            SetViewConfig(config);
        }
    }
    // Searches upwards because the target may by now be the look-at point and not the object that
    // holds the body.
    engine::Rigidbody* body = target ? target->GetComponentInParent<engine::Rigidbody>() : nullptr;
    if (followCenterOfMass && body != nullptr) {
        m_targetRigidbody = engine::Ref<engine::Rigidbody>(body);
        m_localTargetOffset = body->centerOfMass();
    } else {
        m_targetRigidbody = {};
    }
    ResetCamera();
}

void ZORVEKVehicleCameraController::ComputeTargetOffset() {
    if (followCenterOfMass && m_targetRigidbody && target) {
        // The centre of mass is stored in local axes and turned into world axes again on each
        // call. A local offset of (0, 0, 1) becomes (1, 0, 0) after a quarter turn about y.
        m_targetOffset = target->transform().rotation() * m_localTargetOffset;
    } else {
        m_targetOffset = engine::Vector3::zero();
    }
}

void ZORVEKVehicleCameraController::LateUpdate() {
    if (m_transform == nullptr) return;
    if (target != m_prevTarget) {
        AdquireTarget();
        m_prevTarget = target;
    }
    // Computed before the mode switch, so a newly entered mode starts from this frame's offset.
    ComputeTargetOffset();
    // Read ahead of the comparison below, so a key press switches the mode object in the same
    // frame.
    if (engine::Input::GetKeyDown(changeCameraKey)) NextCameraMode();
    if (mode != m_prevMode) {
        if (CameraMode* old = ModeAt(m_prevMode)) old->OnDisable(*m_transform, TargetTransform(), m_targetOffset);
        if (CameraMode* next = ModeAt(mode)) {
            next->OnEnable(*m_transform, TargetTransform(), m_targetOffset);
            next->Reset(*m_transform, TargetTransform(), m_targetOffset);
        }
        m_prevMode = mode;
    }
    if (CameraMode* active = ModeAt(mode)) active->Update(*m_transform, TargetTransform(), m_targetOffset);
}

// Sends the event even if the mode stays the same; the mode objects themselves change over in the
// next LateUpdate.
void ZORVEKVehicleCameraController::SetCameraMode(Mode newMode) {
    mode = newMode;
    EventManager::TriggerEvent(GameplayEvent::VehicleCameraChanged(mode));
}

void ZORVEKVehicleCameraController::NextCameraMode() {
    if (!isActiveAndEnabled()) return;
    int next = static_cast<int>(mode) + 1;
    // Without a deck viewpoint the step passes over DeckView, so the number rises by two from the
    // mode before it.
    if (next == static_cast<int>(Mode::DeckView) && !HasDeck()) ++next;
    // Wraps round after the last entry: with five modes, 4 + 1 = 5 becomes 0.
    if (next >= static_cast<int>(m_cameraModes.size())) next = 0;
    mode = static_cast<Mode>(next);
    EventManager::TriggerEvent(GameplayEvent::VehicleCameraChanged(mode));
}

void ZORVEKVehicleCameraController::ResetSmoothFollowCamera() {
    // Pretends another mode was active, so LateUpdate sees a difference and enters the chase
    // camera anew even when it was already in use.
    m_prevMode = Mode::DriverView;
    mode = Mode::SmoothFollow;
    EventManager::TriggerEvent(GameplayEvent::VehicleCameraChanged(mode));
}

void ZORVEKVehicleCameraController::ResetCamera() {
    if (!isActiveAndEnabled() || m_transform == nullptr) return;
    if (CameraMode* active = ModeAt(mode)) active->Reset(*m_transform, TargetTransform(), m_targetOffset);
}

void ZORVEKVehicleCameraController::SaveStateOnExitRoute() {
    if (!isActiveAndEnabled() || m_transform == nullptr) return;
    if (CameraMode* active = ModeAt(mode)) active->SaveState(*m_transform, TargetTransform(), m_targetOffset);
}

void ZORVEKVehicleCameraController::RestoreStateOnEnterRoute() {
    if (!isActiveAndEnabled() || m_transform == nullptr) return;
    if (CameraMode* active = ModeAt(mode)) {
        active->RestoreState(*m_transform, TargetTransform(), m_targetOffset, true);
    }
}

void ZORVEKVehicleCameraController::SetViewConfig(engine::VehicleViewConfig* viewConfig) {
    for (CameraMode* m : m_cameraModes) m->SetViewConfig(viewConfig);
}

void ZORVEKVehicleCameraController::DefaultAlign() {
    if (m_transform == nullptr) return;
    if (CameraMode* m = ModeAt(mode)) m->DefaultAlign(*m_transform, TargetTransform());
}

void ZORVEKVehicleCameraController::SetTotalCamera(const GameplayEvent::PlayerLoaded&) {
    // Matches what NextCameraMode can reach: all five modes with a deck, or four when DeckView is
    // skipped.
    totalVehicleCamera = HasDeck() ? 5 : 4;
}
