// Traffic AI: throttle, brake and steering from the car's navigation, lane changes, a player sensor.
#pragma once

#include <limits>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Vector.hpp"
#include "engine/physics/PhysicsCallbacks.hpp"

namespace engine {

class BoxCollider;
class GameObject;
class TSNavigation;
class Transform;

/// Drives toward the end of the road the navigation holds: it plans to stop `stopMargin` short of the
/// last held point and never moves past it, nor into a body of `bodyMask` standing on that road (holding
/// a point does not make the road empty: a bus may have pulled across it since). When a car holds it below `slowShare` of the lane's speed for `changeLaneAfterBlocked` seconds it
/// asks for a lane change through the overridable ChangeLane. Its sensor box (a trigger collider on the
/// car's body) lists the colliders tagged "Player" that touch it.
class TSTrafficAI : public Behaviour, public PhysicsCallbacks {
public:
    std::vector<Ref<Transform>> detectedPlayers;
    Ref<BoxCollider> playerSensor;
    float carHeight = 1.5f;
    /// Deceleration the plan counts on (m/s²), below what the car can brake.
    float planDeceleration = 5.0f;
    float stopMargin = 0.5f;
    float changeLaneAfterBlocked = 3.0f;
    /// Below this share of the lane's speed behind a car, the car counts as held up.
    float slowShare = 0.6f;
    float laneChangeCooldown = 6.0f;
    bool allowLaneChanges = true;
    /// Steering aims this far ahead along the road, plus 0.2 s of travel (m).
    float steerLead = 3.0f;
    float maxSteerAngle = 35.0f;
    /// Layers of the bodies the car stops short of on its held road: the player's by default.
    int bodyMask = DefaultBodyMask();
    /// Room the car keeps before such a body (m).
    float bodyMargin = 1.0f;

    // Outputs of the latest Think.
    float throttle = 0.0f;
    float steerAngle = 0.0f;
    float blockedTime = 0.0f;
    /// Whether the latest lane change request moved the car.
    bool lastLaneChangeAccepted = false;
    /// The body on the held road that the latest Think stops the car short of; empty when none.
    Ref<GameObject> bodyInTheWay;

    static int DefaultBodyMask();

    /// The brake asked for, 0..1. Subclasses may override it.
    virtual float GetBrake() { return brake_; }
    /// A lane change to the parallel lane on one side; subclasses may refuse or replace it.
    virtual void ChangeLane(bool left);

    /// Decides this step's throttle, brake and steering. With `speedLimitLifted` (a forced throttle) it brakes
    /// only for the end of the held road and for bends, not for the lane's speed.
    void Think(Vector3 centre, Vector3 forward, float speed, float dt, bool speedLimitLifted = false);
    /// The farthest the car may move this step (m): the held road ahead less the stop margin.
    float MaxTravel(Vector3 centre) const;
    TSNavigation* navigation() const;
    float laneOffset() const;
    void SetLaneOffset(float offset);
    void ClearDetectedPlayers() { detectedPlayers.clear(); }

    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

protected:
    float brake_ = 0.0f;

private:
    void ConsiderLaneChange(float speed, float dt);
    /// How far the centre may move along the held road before the body, with `bodyMargin` ahead of it,
    /// meets a body of `bodyMask`; sets `bodyInTheWay`.
    float RoomBeforeBodies(Vector3 centre, Vector3 forward);

    float bodyRoom_ = std::numeric_limits<float>::infinity();
};

}  // namespace engine
