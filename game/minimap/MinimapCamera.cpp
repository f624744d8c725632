/*
 * Moves the camera after its target, easing height and yaw by a share of the remaining gap each
 * step while x and z follow at once. Reset seeds the smoothed state that Follow carries from step
 * to step.
 */
#include "game/minimap/MinimapCamera.hpp"

#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/math/Mathf.hpp"

void MinimapCamera::Reset(engine::Transform* newTarget) {
    if (newTarget == nullptr) return;
    target = engine::Ref<engine::Transform>(newTarget);
    m_smoothLastPos = newTarget->position();
    m_smoothVelocity = newTarget->forward() * 2.0f;
    m_smoothTargetAngle = newTarget->eulerAngles().y;
    playerLoaded = true;
}

void MinimapCamera::LateUpdate() { Follow(engine::Time::deltaTime()); }

void MinimapCamera::Follow(float dt) {
    if (!target || !playerLoaded || dt <= 0.0f) return;
    const engine::Vector3 at = target->position();
    engine::Vector3 v = (at - m_smoothLastPos) / dt;
    v.y = 0.0f;
    m_smoothLastPos = at;
    // At a ground speed of 1 unit per second or less the velocity is ignored, so the last smoothed
    // heading stays.
    if (v.magnitude() > 1.0f) {
        const float k = engine::Mathf::Clamp01(velocityDamping * dt);
        m_smoothVelocity = m_smoothVelocity + (v - m_smoothVelocity) * k;
        m_smoothTargetAngle = std::atan2(m_smoothVelocity.x, m_smoothVelocity.z) * 57.29578f;
    }
    if (!followVelocity) m_smoothTargetAngle = target->eulerAngles().y;
    engine::Transform& self = transform();
    const float yaw0 = self.eulerAngles().y;
    const float h0 = self.position().y;
    // From yaw 350 to 10, Repeat(-340) gives 20. From 10 to 350 it gives 340, which becomes -20,
    // so the turn never exceeds 180 degrees.
    float delta = engine::Mathf::Repeat(m_smoothTargetAngle - yaw0, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    const float yaw = yaw0 + engine::Mathf::Clamp01(rotationDamping * dt) * delta;
    self.SetEulerAngles({90.0f, yaw, 0.0f});
    const float y = h0 + (at.y + height - h0) * engine::Mathf::Clamp01(heightDamping * dt);
    self.SetPosition({at.x, y, at.z});
}
