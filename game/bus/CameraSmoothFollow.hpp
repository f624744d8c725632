// The chase camera behind the bus, and the straight-down follow view built on the same steps.
#pragma once

#include <string>

#include "game/bus/CameraMode.hpp"

/// Follows the bus from behind at `distance` and `height`, turning with its direction of travel (or
/// its heading) with damping.
class CameraSmoothFollow : public CameraMode {
public:
    float distance = 10.0f;
    float height = 5.0f;
    float viewHeightRatio = 0.5f;
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;
    bool dynamicFollowVelocity = false;
    bool followVelocity = true;
    float velocityDamping = 5.0f;
    float forwardInput = 0.0f;
    float magnitudeLimit = 0.0f;
    std::string throttleAxis = "Fire2";
    engine::Vector3 m_smoothLastPos = engine::Vector3::zero();
    engine::Vector3 m_smoothVelocity = engine::Vector3::zero();
    float m_smoothTargetAngle = 0.0f;
    /// The throttle axis in use ("Fire2" forward, "Fire3" in reverse); empty until set.
    std::string throttleActive;

    void SetViewConfig(engine::VehicleViewConfig* viewConfig) override;
    void Reset(engine::Transform& camera, engine::Transform* target, engine::Vector3 targetOffset) override;
    void Update(engine::Transform& camera, engine::Transform* target, engine::Vector3 targetOffset) override;
    void RestoreState(engine::Transform& camera, engine::Transform* target, engine::Vector3 targetOffset,
                      bool) override {
        Reset(camera, target, targetOffset);
    }

protected:
    /// Steps 1 and 4: the ground velocity from the last position, blended into the smoothed one
    /// above `limit` m/s. A frame without time leaves the smoothing as it was.
    void FollowVelocity(engine::Vector3 p, float limit, float dt);
    /// Steps 6 to 8 (and the look of step 9 unless `pitchDown`): places the camera behind the target.
    void Place(engine::Transform& camera, const engine::Transform& target, engine::Vector3 targetOffset, float dt,
               bool pitchDown);
};

/// A view from straight above the bus, 20 m up. Never part of the player's cycle.
class FollowTop : public CameraSmoothFollow {
public:
    FollowTop() { height = 20.0f; }
    void Update(engine::Transform& camera, engine::Transform* target, engine::Vector3 targetOffset) override;
};
