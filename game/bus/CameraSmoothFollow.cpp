/*
 * Derives a smoothed heading from the target's movement and places the camera behind it. An update
 * passes through FollowVelocity, which turns the change of position into m_smoothTargetAngle, and
 * then Place, which eases the camera's yaw and height. Reset seeds this state and belongs before
 * the first update; otherwise the first velocity is measured from the world origin.
 */
#include "game/bus/CameraSmoothFollow.hpp"

#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/vehicle/VehicleViewConfig.hpp"

using engine::Mathf;
using engine::Vector3;

void CameraSmoothFollow::SetViewConfig(engine::VehicleViewConfig* viewConfig) {
    if (viewConfig == nullptr) return;
    distance = viewConfig->viewDistance;
    height = viewConfig->viewHeight;
    rotationDamping = viewConfig->viewDamping;
}

void CameraSmoothFollow::Reset(engine::Transform&, engine::Transform* target, Vector3 targetOffset) {
    if (target == nullptr) return;
    m_smoothLastPos = target->position() + targetOffset;
    // Seeded with a slow forward motion, so that the first blended samples turn away from the
    // target's heading and not from a zero vector without direction.
    m_smoothVelocity = target->forward() * 2.0f;
    m_smoothTargetAngle = Yaw(*target);
}

void CameraSmoothFollow::FollowVelocity(Vector3 p, float limit, float dt) {
    if (dt <= 0.0f) {
        // Without time there is no velocity to read; the paused camera keeps its smoothing.
        m_smoothLastPos = p;
        return;
    }
    const float vx = (p.x - m_smoothLastPos.x) / dt;
    const float vz = (p.z - m_smoothLastPos.z) / dt;
    m_smoothLastPos = p;
    // Slow movement gives no reliable direction, so the heading is kept. Moving 0.1 m in 0.02 s is
    // 5 m/s, which passes a limit of 1 but not one of 8.
    if (std::sqrt(vx * vx + vz * vz) > limit) {
        const float k = Mathf::Clamp01(velocityDamping * dt);
        // Blending vectors instead of angles avoids the jump where yaw wraps round.
        m_smoothVelocity = m_smoothVelocity + (Vector3{vx, 0.0f, vz} - m_smoothVelocity) * k;
        m_smoothTargetAngle = std::atan2(m_smoothVelocity.x, m_smoothVelocity.z) * Mathf::Rad2Deg;
    }
}

void CameraSmoothFollow::Place(engine::Transform& camera, const engine::Transform& target, Vector3 targetOffset,
                               float dt, bool pitchDown) {
    const Vector3 p = target.position() + targetOffset;
    const float wantedHeight = target.position().y + targetOffset.y + height;
    const float currentHeight = camera.position().y;
    const float current = Yaw(camera);
    // DeltaAngle takes the short way round: from 350 to 10 it is +20, and damping 3 at 0.02 s
    // turns the camera by 1.2 of that.
    const float yaw = current + Mathf::DeltaAngle(current, m_smoothTargetAngle) * Mathf::Clamp01(rotationDamping * dt);
    const float rad = yaw * Mathf::Deg2Rad;
    Vector3 position = p - Vector3{std::sin(rad), 0.0f, std::cos(rad)} * distance;
    // Only the height is eased; the horizontal distance is exact in each frame.
    position.y = currentHeight + (wantedHeight - currentHeight) * Mathf::Clamp01(heightDamping * dt);
    camera.SetPosition(position);
    if (pitchDown) {
        camera.SetRotation(engine::Quaternion::Euler(90.0f, yaw, 0.0f));
    } else {
        // Aims above the target point, by 2.5 for a height of 5 and a ratio of 0.5, which sets the
        // target lower in the picture.
        camera.LookAt(p + Vector3{0.0f, height * viewHeightRatio, 0.0f}, Vector3::up());
    }
}

void CameraSmoothFollow::Update(engine::Transform& camera, engine::Transform* target, Vector3 targetOffset) {
    if (target == nullptr) return;
    const float dt = engine::Time::deltaTime();
    const Vector3 p = target->position() + targetOffset;
    forwardInput = GetInputForAxis(throttleAxis);
    if (throttleActive != throttleAxis) forwardInput = -forwardInput;
    if (forwardInput > 0.0f) {
        // Under forward throttle, movement at any speed steers the heading. Otherwise it takes
        // more than 8 m/s, so that rolling or backing up slowly does not swing the camera round.
        magnitudeLimit = 0.0f;
        if (dynamicFollowVelocity) followVelocity = false;
    } else {
        magnitudeLimit = 8.0f;
        if (dynamicFollowVelocity) followVelocity = true;
    }
    FollowVelocity(p, magnitudeLimit, dt);
    // Comes after FollowVelocity to override its angle; the velocity smoothing still runs and is
    // current when following resumes.
    if (!followVelocity) m_smoothTargetAngle = Yaw(*target);
    Place(camera, *target, targetOffset, dt, false);
}

void FollowTop::Update(engine::Transform& camera, engine::Transform* target, Vector3 targetOffset) {
    if (target == nullptr) return;
    const float dt = engine::Time::deltaTime();
    FollowVelocity(target->position() + targetOffset, 1.0f, dt);
    Place(camera, *target, targetOffset, dt, true);
}
