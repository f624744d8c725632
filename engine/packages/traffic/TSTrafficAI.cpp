// Speed planning toward the held road's end, steering at the road ahead, lane changes when blocked.
#include "engine/packages/traffic/TSTrafficAI.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/packages/traffic/TSMainManager.hpp"
#include "engine/packages/traffic/TSNavigation.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Physics.hpp"

namespace engine {

namespace {

/// A body's footprint on the ground: centre, unit axes (ahead, side) and half extents.
struct Footprint {
    Vector3 centre;
    Vector3 ahead;
    float halfLength;
    float halfWidth;
    // A quarter turn of `ahead` on the ground, of unit length because `ahead` is: (0, 0, 1) gives
    // (1, 0, 0).
    Vector3 side() const { return {ahead.z, 0.0f, -ahead.x}; }
};

Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }

float FlatDot(Vector3 a, Vector3 b) { return a.x * b.x + a.z * b.z; }

// Boxes keep their heading. Other colliders, and boxes whose forward axis points nearly straight
// up or down, fall back to their world-aligned bounds.
Footprint FootprintOf(const Collider& collider) {
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        const Transform& t = box->transform();
        Vector3 ahead = Flat(t.forward());
        // Flattening a vertical axis leaves almost nothing to normalize, so such a box has no
        // usable heading.
        if (ahead.sqrMagnitude() > 1e-8f) {
            const Vector3 scale = t.lossyScale();
            // Size is local, so the scale is applied here: size.z 4 at scale 1.5 gives a half
            // length of 3. The absolute value keeps mirrored (negative) scales from giving
            // negative extents.
            return {Flat(t.TransformPoint(box->center())), ahead.normalized(), std::abs(box->size().z * scale.z) * 0.5f,
                    std::abs(box->size().x * scale.x) * 0.5f};
        }
    }
    const Bounds b = collider.bounds();
    return {Flat(b.center), Vector3::forward(), b.extents().z, b.extents().x};
}

/// Separating axes of two rectangles on the ground.
bool Overlap(const Footprint& a, const Footprint& b) {
    const Vector3 d = b.centre - a.centre;
    for (const Vector3& axis : {a.ahead, a.side(), b.ahead, b.side()}) {
        // Half the length of the rectangle's shadow on this axis. Two aligned bodies of half
        // length 2 cast 2 + 2 = 4, so centres 5 m apart are separate. At exactly 4 m they count as
        // overlapping, because the test below is strict.
        const float ra = a.halfLength * std::abs(FlatDot(a.ahead, axis)) + a.halfWidth * std::abs(FlatDot(a.side(), axis));
        const float rb = b.halfLength * std::abs(FlatDot(b.ahead, axis)) + b.halfWidth * std::abs(FlatDot(b.side(), axis));
        if (std::abs(FlatDot(d, axis)) > ra + rb) return false;
    }
    return true;
}

/// Spacing of the poses tried along the held road (m): well under any body's length.
constexpr float kBodyStep = 0.5f;

}  // namespace

int TSTrafficAI::DefaultBodyMask() { return LayerMask::GetMask("Player"); }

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
    // Without a navigation the request counts as refused.
    lastLaneChangeAccepted = nav && nav->ChangeLane(left, true);
}

float TSTrafficAI::MaxTravel(Vector3 centre) const {
    TSNavigation* nav = navigation();
    if (!nav || !nav->placed()) return 0.0f;
    // `bodyRoom_` dates from the latest Think, so call this after it in a step. With a stop
    // distance of 10 and a margin of 0.5 the result is 9.5, or 6.5 if a body leaves only that
    // much.
    return std::min(std::max(0.0f, nav->StopDistance(centre) - stopMargin), bodyRoom_);
}

// Needs a navigation, which Think has checked before calling. Infinity means that no body limits
// the car. `bodyInTheWay` is cleared first so that every early return leaves it empty.
float TSTrafficAI::RoomBeforeBodies(Vector3 centre, Vector3 forward) {
    bodyInTheWay = nullptr;
    constexpr float kNone = std::numeric_limits<float>::infinity();
    TSNavigation* nav = navigation();
    const float reach = nav->StopDistance(centre);
    if (bodyMask == 0 || reach <= 0.0f) return kNone;
    const float half = nav->carDepth * 0.5f;
    std::vector<std::pair<Footprint, GameObject*>> bodies;
    // The radius takes in the car's nose at the far end of the reach, plus margin and width, so
    // the pose test below works on all bodies it could meet.
    for (Collider* c : Physics::OverlapSphere(centre, half + reach + bodyMargin + nav->carWidth, bodyMask,
                                              QueryTriggerInteraction::Ignore)) {
        // The car's own colliders overlap its footprint at every pose and would hold it in place
        // for good.
        if (!c->transform().IsChildOf(transform())) bodies.emplace_back(FootprintOf(*c), &c->gameObject());
    }
    if (bodies.empty()) return kNone;
    // The car's footprint, stretched by the margin ahead, moved pose by pose along the road it holds.
    const std::vector<Vector3> road = nav->HeldRoad(centre, reach + half);
    // Half the margin goes into the half length and half into the shifted centre below, so the
    // whole margin lies in front. For a 4 m car and a 1 m margin the box runs from 2 m behind the
    // centre to 3 m ahead.
    Footprint car{Flat(centre), Flat(forward).normalized(), half + bodyMargin * 0.5f, nav->carWidth * 0.5f};
    float travelled = 0.0f;
    for (std::size_t i = 0; i + 1 < road.size() && travelled <= reach; ++i) {
        const Vector3 stretch = Flat(road[i + 1] - road[i]);
        const float length = stretch.magnitude();
        // Repeated road points have no direction, and dividing by their length would spoil
        // `ahead`.
        if (length < 1e-3f) continue;
        car.ahead = stretch * (1.0f / length);
        for (float s = 0.0f; s < length && travelled + s <= reach; s += kBodyStep) {
            car.centre = Flat(road[i]) + car.ahead * (s + bodyMargin * 0.5f);
            for (const auto& [body, object] : bodies) {
                if (!Overlap(car, body)) continue;
                bodyInTheWay = object;
                // This pose already overlaps, so the answer is the one a step earlier: 4 m
                // travelled plus 1.5 m gives 5 m. An overlap at the start gives 0.
                return std::max(0.0f, travelled + s - kBodyStep);
            }
        }
        travelled += length;
    }
    return kNone;
}

void TSTrafficAI::Think(Vector3 centre, Vector3 forward, float speed, float dt, bool speedLimitLifted) {
    TSNavigation* nav = navigation();
    if (!nav || !nav->placed()) {
        // With no place on a road there is nothing to plan for, so the car brakes fully and drops
        // the body found earlier.
        throttle = 0.0f;
        brake_ = 1.0f;
        bodyRoom_ = std::numeric_limits<float>::infinity();
        bodyInTheWay = nullptr;
        return;
    }
    // Must come before MaxTravel, which reads `bodyRoom_`.
    bodyRoom_ = RoomBeforeBodies(centre, forward);
    // Behind a car, where it could pull out, it stays far enough back to be able to.
    const bool canPullOut = allowLaneChanges && nav->block == TSNavigation::Block::HeldByCar && !nav->onConnector() &&
                            (nav->GetLeftLane() >= 0 || nav->GetRightLane() >= 0);
    // MaxTravel already subtracts `stopMargin`, so it is taken off here to avoid counting it
    // twice. With a lane change room of 4 and a margin of 0.5 this is 4, and the car stops 4.5 m
    // short of the held end.
    const float keepBack = canPullOut ? std::max(0.0f, nav->laneChangeRoom + 0.5f - stopMargin) : 0.0f;
    const float room = std::max(0.0f, MaxTravel(centre) - keepBack);
    // The highest speed from which `planDeceleration` still stops the car within `room`: 5 m/s²
    // over 10 m gives 10 m/s.
    float target = std::sqrt(2.0f * planDeceleration * room);
    // A forced throttle lifts the lane's speed, never the bends' limits.
    target = std::min(target, nav->SpeedLimitAhead(centre, planDeceleration, !speedLimitLifted));
    // Full throttle from 2 m/s below the target, fading to zero at it.
    throttle = Mathf::Clamp01((target - speed) * 0.5f);
    // Up to 0.2 m/s over the target the car coasts, which keeps it from flicking between throttle
    // and brake. Beyond that 1 m/s over gives 0.5, and the floor of 0.2 makes small excesses
    // count.
    brake_ = speed > target + 0.2f ? Mathf::Clamp((speed - target) * 0.5f, 0.2f, 1.0f) : 0.0f;
    // Out of room and almost still: full brake holds the car where the proportional brake would
    // fade to nothing.
    if (room < 0.05f && speed < 0.5f) brake_ = 1.0f;
    if (room < 0.05f) throttle = 0.0f;
    Vector3 aim = nav->SteerTarget(centre, steerLead + speed * 0.2f) - centre;
    aim.y = 0.0f;
    Vector3 flat = forward;
    flat.y = 0.0f;
    // An aim point practically at the centre gives no direction, so the wheels go straight.
    steerAngle = aim.sqrMagnitude() > 1e-6f ? Mathf::Clamp(Vector3::SignedAngle(flat, aim, Vector3::up()), -maxSteerAngle, maxSteerAngle) : 0.0f;
    ConsiderLaneChange(speed, dt);
}

void TSTrafficAI::ConsiderLaneChange(float speed, float dt) {
    TSNavigation* nav = navigation();
    // Held up by a car: the road ahead ends at a car and the car goes well below the lane's speed.
    const bool stuck = nav->block == TSNavigation::Block::HeldByCar && !nav->onConnector() &&
                       speed < std::max(1.0f, nav->currentMaxSpeed * slowShare);
    // One step without being stuck restarts the count, so the hold-up has to be unbroken.
    blockedTime = stuck ? blockedTime + dt : 0.0f;
    if (!allowLaneChanges || blockedTime < changeLaneAfterBlocked) return;
    // `blockedTime` is kept here, so a car still stuck asks as soon as the cooldown ends.
    if (Time::time() - nav->laneChangeTime < laneChangeCooldown) return;
    // Reset before asking, so a refused request waits the full `changeLaneAfterBlocked` again.
    blockedTime = 0.0f;
    // A negative index means no lane on that side. Left wins when both exist, and a refusal there
    // does not lead to trying the right in the same pass.
    if (nav->GetLeftLane() >= 0) {
        ChangeLane(true);
    } else if (nav->GetRightLane() >= 0) {
        ChangeLane(false);
    }
}

// Pooled cars are switched off and later placed elsewhere, so nothing sensed at the old spot may
// carry over.
void TSTrafficAI::OnDisable() {
    detectedPlayers.clear();
    blockedTime = 0.0f;
    bodyRoom_ = std::numeric_limits<float>::infinity();
    bodyInTheWay = nullptr;
}

void TSTrafficAI::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    Transform* t = &other.transform();
    for (const Ref<Transform>& known : detectedPlayers) {
        // Keeps one entry per transform, however often it enters.
        if (known.get() == t) return;
    }
    detectedPlayers.emplace_back(t);
}

void TSTrafficAI::OnTriggerExit(Collider& other) {
    Transform* t = &other.transform();
    // Also sweeps out entries whose transform no longer exists.
    std::erase_if(detectedPlayers, [t](const Ref<Transform>& known) { return !known || known.get() == t; });
}

}  // namespace engine
