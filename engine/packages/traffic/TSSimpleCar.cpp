// The traffic car's motion on its kinematic body.
#include "engine/packages/traffic/TSSimpleCar.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/packages/traffic/TSNavigation.hpp"
#include "engine/packages/traffic/TSTrafficAI.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {

// Moves a kinematic body by computed steps instead of physics forces. In each fixed step the
// navigation updates the held road first, then the AI decides from it, and throttle, brake and
// steering become a speed, a travel and a turn. Speed carries over between steps and restarts at
// zero on enabling.
void TSSimpleCar::Awake() {
    Rigidbody* body = gameObject().GetComponent<Rigidbody>();
    if (!body) body = gameObject().AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
}

void TSSimpleCar::OnEnable() {
    speed = 0.0f;
    UpdateBrakeLamp(false);
}

void TSSimpleCar::FixedUpdate() {
    Rigidbody* body = gameObject().GetComponent<Rigidbody>();
    TSTrafficAI* ai = gameObject().GetComponent<TSTrafficAI>();
    TSNavigation* nav = gameObject().GetComponent<TSNavigation>();
    if (!body || !ai || !nav || !nav->placed()) return;
    const float dt = Time::deltaTime();
    if (dt <= 0.0f) return;
    const Vector3 centre = body->position();
    const Quaternion rotation = body->rotation();
    const Vector3 forward = rotation * Vector3::forward();
    nav->Step(centre, forward, speed);
    ai->Think(centre, forward, speed, dt, useForcedThrottle);

    throttleInput = Mathf::Clamp01(useForcedThrottle ? forcedThrottle : ai->throttle);
    brakeInput = Mathf::Clamp01(ai->GetBrake());
    // Forcing replaces only the throttle, so the AI's brake still counts: with the default limits,
    // full throttle and full brake give 3 - 9 = -6 m/s².
    const float accel = std::min(maxAcceleration, peakAcceleration) * throttleInput - brakeDeceleration * brakeInput;
    speed = Mathf::Clamp(speed + accel * dt, 0.0f, std::min(maxSpeed, topSpeed));
    float travel = speed * dt;
    const float room = ai->MaxTravel(centre);
    if (travel > room) {
        travel = room;
        // Speed is cut along with the travel so the next step starts from the real motion: 0.1 m
        // of room in 0.02 s leaves 5 m/s.
        speed = room / dt;
    }
    // Turn toward the steering, no tighter than the turning circle allows for this step's travel.
    const float maxTurn = travel / std::max(0.5f, minTurnRadius) * Mathf::Rad2Deg;
    // The limit is arc length over radius: 0.2 m on a 5 m radius allows about 2.3 degrees, and a
    // standing car cannot turn.
    const float yaw = Mathf::Clamp(ai->steerAngle, -maxTurn, maxTurn);
    const Quaternion turned = Quaternion::AngleAxis(yaw, Vector3::up()) * rotation;
    Vector3 next = centre + (turned * Vector3::forward()) * travel;
    // Height closes 8% of the gap per 0.02 s step; the cap at 1 prevents overshoot on steps longer
    // than 0.25 s.
    if (std::optional<Vector3> p = nav->CurrentPointPosition()) next.y += (p->y - centre.y) * std::min(1.0f, dt * 4.0f);
    body->MovePosition(next);
    body->MoveRotation(turned);
    UpdateBrakeLamp(brakeInput > 0.05f);
}

void TSSimpleCar::UpdateBrakeLamp(bool on) {
    if (on == brakeLamp) return;
    brakeLamp = on;
    if (onBrakeLampChanged) onBrakeLampChanged(on);
}

}  // namespace engine
