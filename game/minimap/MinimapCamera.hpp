// The minimap camera: hangs above the bus looking straight down, turning so the way ahead points up.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Vector.hpp"

/// On the camera object. After every frame's updates it follows its target: the heading is smoothed
/// from the target's velocity on the ground (or its yaw with `followVelocity` off) and kept while the
/// target stands, and the camera turns towards it the short way round.
class MinimapCamera : public engine::Behaviour {
public:
    float distance = 10.0f;
    float height = 20.0f;
    float viewHeightRatio = 0.5f;
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;
    float velocityDamping = 5.0f;
    bool followVelocity = true;
    bool playerLoaded = false;
    engine::Ref<engine::Transform> target;
    engine::Vector3 m_smoothLastPos = engine::Vector3::zero();
    engine::Vector3 m_smoothVelocity = engine::Vector3::zero();
    float m_smoothTargetAngle = 0.0f;

    /// Starts following `target`; none changes nothing.
    void Reset(engine::Transform* newTarget);
    void LateUpdate() override;
    /// One follow step of `dt` seconds.
    void Follow(float dt);
};
