// Speed planning toward the held road's end, steering at the road ahead, lane changes when blocked.
#include "engine/packages/traffic/TSTrafficAI.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/packages/traffic/TSMainManager.hpp"
#include "engine/packages/traffic/TSNavigation.hpp"
#include "engine/physics/Collider.hpp"

namespace engine {

TSNavigation* TSTrafficAI::navigation() const { return gameObject().GetComponent<TSNavigation>(); }

float TSTrafficAI::laneOffset() const {
    TSNavigation* nav = navigation();
    return nav ? nav->offset : 0.0f;
}

void TSTrafficAI::SetLaneOffset(float offset) {
    if (TSNavigation* nav = navigation()) nav->offset = offset;
}

void TSTrafficAI::ChangeLane(bool left) {
    TSNavigation* nav = navigation();
    lastLaneChangeAccepted = nav && nav->ChangeLane(left, true);
}

float TSTrafficAI::MaxTravel(Vector3 centre) const {
    TSNavigation* nav = navigation();
    if (!nav || !nav->placed()) return 0.0f;
    return std::max(0.0f, nav->StopDistance(centre) - stopMargin);
}

void TSTrafficAI::Think(Vector3 centre, Vector3 forward, float speed, float dt, bool speedLimitLifted) {
    TSNavigation* nav = navigation();
    if (!nav || !nav->placed()) {
        throttle = 0.0f;
        brake_ = 1.0f;
        return;
    }
    // Behind a car, where it could pull out, it stays far enough back to be able to.
    const bool canPullOut = allowLaneChanges && nav->block == TSNavigation::Block::HeldByCar && !nav->onConnector() &&
                            (nav->GetLeftLane() >= 0 || nav->GetRightLane() >= 0);
    const float keepBack = canPullOut ? std::max(0.0f, nav->laneChangeRoom + 0.5f - stopMargin) : 0.0f;
    const float room = std::max(0.0f, MaxTravel(centre) - keepBack);
    float target = std::sqrt(2.0f * planDeceleration * room);
    // A forced throttle lifts the lane's speed, never the bends' limits.
    target = std::min(target, nav->SpeedLimitAhead(centre, planDeceleration, !speedLimitLifted));
    throttle = Mathf::Clamp01((target - speed) * 0.5f);
    brake_ = speed > target + 0.2f ? Mathf::Clamp((speed - target) * 0.5f, 0.2f, 1.0f) : 0.0f;
    if (room < 0.05f && speed < 0.5f) brake_ = 1.0f;
    if (room < 0.05f) throttle = 0.0f;
    Vector3 aim = nav->SteerTarget(centre, steerLead + speed * 0.2f) - centre;
    aim.y = 0.0f;
    Vector3 flat = forward;
    flat.y = 0.0f;
    steerAngle = aim.sqrMagnitude() > 1e-6f ? Mathf::Clamp(Vector3::SignedAngle(flat, aim, Vector3::up()), -maxSteerAngle, maxSteerAngle) : 0.0f;
    ConsiderLaneChange(speed, dt);
}

void TSTrafficAI::ConsiderLaneChange(float speed, float dt) {
    TSNavigation* nav = navigation();
    // Held up by a car: the road ahead ends at a car and the car goes well below the lane's speed.
    const bool stuck = nav->block == TSNavigation::Block::HeldByCar && !nav->onConnector() &&
                       speed < std::max(1.0f, nav->currentMaxSpeed * slowShare);
    blockedTime = stuck ? blockedTime + dt : 0.0f;
    if (!allowLaneChanges || blockedTime < changeLaneAfterBlocked) return;
    if (Time::time() - nav->laneChangeTime < laneChangeCooldown) return;
    blockedTime = 0.0f;
    if (nav->GetLeftLane() >= 0) {
        ChangeLane(true);
    } else if (nav->GetRightLane() >= 0) {
        ChangeLane(false);
    }
}

void TSTrafficAI::OnDisable() {
    detectedPlayers.clear();
    blockedTime = 0.0f;
}

void TSTrafficAI::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    Transform* t = &other.transform();
    for (const Ref<Transform>& known : detectedPlayers) {
        if (known.get() == t) return;
    }
    detectedPlayers.emplace_back(t);
}

void TSTrafficAI::OnTriggerExit(Collider& other) {
    Transform* t = &other.transform();
    std::erase_if(detectedPlayers, [t](const Ref<Transform>& known) { return !known || known.get() == t; });
}

}  // namespace engine
