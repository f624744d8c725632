/*
 * Turns drag and scroll input into a yaw, a pitch and a distance, and eases the camera towards
 * them around the target. Input changes the wanted values at once, while the camera's rotation and
 * m_orbitDistance trail behind. SaveState and RestoreState carry the view over as a rotation
 * relative to the target, and Reset chooses between that and the default view.
 */
#include "game/bus/CameraMouseOrbit.hpp"

#include "engine/core/Time.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/vehicle/VehicleViewConfig.hpp"
#include "game/core/GameController.hpp"
#include "game/route/GameState.hpp"

using engine::Mathf;
using engine::Quaternion;

void CameraMouseOrbit::SetViewConfig(engine::VehicleViewConfig* viewConfig) {
    if (viewConfig == nullptr) return;
    distance = viewConfig->viewDistance;
    minDistance = viewConfig->viewMinDistance;
    minVerticalAngle = viewConfig->viewMinHeight;
}

void CameraMouseOrbit::Initialize(engine::Transform& camera) {
    // Takes over the configured distance as the default, so SetViewConfig has to run before this
    // to have an effect on it.
    m_orbitDistance = defaultDistance = distance;
    const engine::Vector3 angles = camera.eulerAngles();
    m_orbitX = angles.y;
    m_orbitY = angles.x;
}

void CameraMouseOrbit::DefaultAlign(engine::Transform& camera, engine::Transform* target) {
    // Reset uses up needReset at once; alreadyDefault stays set, so that the next Reset keeps the
    // default view instead of restoring the saved one.
    needReset = alreadyDefault = true;
    Reset(camera, target, engine::Vector3::zero());
}

void CameraMouseOrbit::Reset(engine::Transform& camera, engine::Transform* target, engine::Vector3 targetOffset) {
    if (needReset) {
        distance = defaultDistance;
        // The default view stands 20 degrees off the target's heading: a target at yaw 90 gives
        // 110. With a minimum angle of -20 the pitch becomes 6.
        if (target != nullptr) m_orbitX = Yaw(*target) + 20.0f;
        m_orbitY = minVerticalAngle + 26.0f;
        needReset = false;
    } else if (alreadyDefault) {
        alreadyDefault = false;
    } else {
        RestoreState(camera, target, targetOffset, false);
    }
}

void CameraMouseOrbit::SaveState(engine::Transform& camera, engine::Transform* target, engine::Vector3) {
    if (target == nullptr) return;
    // The camera's rotation in the target's own frame. RestoreState multiplies it back, so a
    // target that has since turned by 90 degrees turns the view with it.
    localRotation = Quaternion::Inverse(target->rotation()) * camera.rotation();
}

void CameraMouseOrbit::RestoreState(engine::Transform& camera, engine::Transform* target, engine::Vector3,
                                    bool immediate) {
    if (target == nullptr) return;
    const Quaternion r = target->rotation() * localRotation;
    const engine::Vector3 angles = r.eulerAngles();
    m_orbitX = Mathf::Repeat(angles.y, 360.0f);
    m_orbitY = Mathf::Repeat(angles.x, 360.0f);
    // Without `immediate` only the stored angles change, and the camera turns during later
    // updates.
    if (immediate) camera.SetRotation(r);
}

void CameraMouseOrbit::Update(engine::Transform& camera, engine::Transform* target, engine::Vector3 targetOffset) {
    GameController* gc = GameController::Instance();
    if (target == nullptr || gc == nullptr || gc->GetGameState() != GameState::ON_GOING) return;
    const float dt = engine::Time::deltaTime();
    m_orbitX += GetInputForAxis(horizontalAxis) * horizontalSpeed;
    m_orbitY -= GetInputForAxis(verticalAxis) * verticalSpeed;
    m_orbitY = Mathf::Clamp(m_orbitY, minVerticalAngle, maxVerticalAngle);
    distance = Mathf::Clamp(distance - GetInputForAxis(distanceAxis) * distanceSpeed, minDistance, maxDistance);
    // Closes a share of the gap per frame: damping 4 at 0.02 s gives 0.08, so a gap of 5 shrinks
    // by 0.4. The clamp stops a long frame from overshooting.
    m_orbitDistance += (distance - m_orbitDistance) * Mathf::Clamp01(distanceDamping * dt);
    const Quaternion wanted = Quaternion::Euler(m_orbitY, m_orbitX, 0.0f);
    const Quaternion rotation = Quaternion::Slerp(camera.rotation(), wanted, Mathf::Clamp01(orbitDamping * dt));
    camera.SetRotation(rotation);
    // Uses the eased rotation, not the wanted one, so the camera stays centred on the target while
    // it is still turning.
    camera.SetPosition(target->position() + targetOffset + rotation * engine::Vector3{0.0f, 0.0f, -m_orbitDistance});
}
