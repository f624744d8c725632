/*
 * Plays one camera shot around a moving target. SetCineCamView places the camera and records the
 * target's position and vehicle, so it has to run before RunCineCamView, which advances the shot
 * frame by frame as a drop-down, following or fixed shot. Progress is the target's straight-line
 * distance from firstPosition, not time; running out of time only arrives as the IsEndTimer flag,
 * which is read here. EndShot sets IsDone, after which RunCineCamView does nothing. UpdatePosition
 * is a separate step that shares the sight-line test and its HitInfo.
 */
#include "game/bus/CinematicPosition.hpp"

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/core/TagManager.hpp"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace {
/// Layers 0 and 3: the ground, roads and buildings the sight line may be blocked by.
constexpr int kSightMask = 9;
// A layer index, not a mask: kSightMask has bits 0 and 3 set (1 + 8 = 9), while layer 9 would be
// bit 512. An object moved to this layer is therefore skipped by the linecast.
constexpr int kTestLayer = 9;

// The target may be a child of the vehicle, so the parents are searched when the object itself has
// no controller. A null result is allowed; BusSpeed then gives 0.
engine::VehicleController* VehicleOf(engine::GameObject& target) {
    if (auto* vehicle = target.GetComponent<engine::VehicleController>()) return vehicle;
    return target.GetComponentInParent<engine::VehicleController>();
}
}  // namespace

void CinematicPosition::SetCineCamView(engine::GameObject& camera, engine::GameObject& target) {
    engine::Transform& cam = camera.transform();
    if (!transform) return;
    if (IsDropDown()) {
        cam.SetParent(nullptr, true);
        if (transform->childCount() == 0) return;
        start_dropDown = engine::Ref<engine::Transform>(transform->GetChild(0));
        // With a single child the lower end stays null, and CamMoveVertical then ignores "down"
        // while "up" still works.
        end_dropDown = engine::Ref<engine::Transform>(transform->childCount() > 1 ? transform->GetChild(1) : nullptr);
        cam.SetPositionAndRotation(start_dropDown->position(), start_dropDown->rotation());
    } else {
        cam.SetParent(IsFollowingTarget ? &target.transform() : nullptr, true);
        cam.SetPositionAndRotation(transform->position(), transform->rotation());
        // Measured along world axes, so it does not turn with the target: an anchor at (10, 3, 5)
        // and a target at (4, 0, 5) give (6, 3, 0). Following shots and the end transition both
        // add it to the target's position.
        Offset = transform->position() - target.transform().position();
        rotationOffset = transform->eulerAngles() - target.transform().eulerAngles();
        DistanceFromCamera = (cam.position() - target.transform().position()).magnitude();
    }
    firstPosition = target.transform().position();
    _vehicleController = engine::Ref<engine::VehicleController>(VehicleOf(target));
}

float CinematicPosition::BusSpeed() const { return _vehicleController ? _vehicleController->speed() : 0.0f; }

void CinematicPosition::SmoothLook(engine::Transform& camera, const engine::Transform& target) const {
    const Vector3 to = target.position() - camera.position();
    // With camera and target at the same point there is no direction to look in, so the old
    // rotation is kept.
    if (to.sqrMagnitude() < 1e-8f) return;
    const Quaternion wanted = Quaternion::LookRotation(to);
    // The share of the turn made this frame: Speed 2 and a 0.02 s frame give 0.04. The cap keeps a
    // long frame from turning past the target.
    const float t = std::min(Speed * engine::Time::deltaTime(), 1.0f);
    const Quaternion from = camera.rotation();
    // A normalised linear blend along the shorter way.
    const float sign = Quaternion::Dot(from, wanted) < 0.0f ? -1.0f : 1.0f;
    Quaternion q{from.x + (wanted.x * sign - from.x) * t, from.y + (wanted.y * sign - from.y) * t,
                 from.z + (wanted.z * sign - from.z) * t, from.w + (wanted.w * sign - from.w) * t};
    const float n = std::sqrt(Quaternion::Dot(q, q));
    if (n > 0.0f) q = {q.x / n, q.y / n, q.z / n, q.w / n};
    camera.SetRotation(q);
}

// Leaves IsEndTimer alone; ResetVariables clears that one. A drop-down shot also returns to phase
// 0, so that its next run starts with the downward move again.
void CinematicPosition::EndShot() {
    IsEndTransition = false;
    IsDone = true;
    IsSetNewPosition = false;
    if (IsDropDown()) MovingIndex = 0;
}

bool CinematicPosition::IsAnyObstacleInFront(engine::GameObject& target) {
    if (!transform) return false;
    // The target itself must not block its own sight line; its layer is put back afterwards.
    const int layer = target.layer();
    target.SetLayer(kTestLayer);
    start = target.transform().position();
    end = transform->position();
    // The result stays in HitInfo because UpdatePosition reads the hit point from it right after
    // this test.
    const bool hit = engine::Physics::Linecast(start, end, HitInfo, kSightMask, engine::QueryTriggerInteraction::Ignore);
    target.SetLayer(layer);
    if (!hit) return false;
    engine::Collider* collider = HitInfo.collider();
    return collider == nullptr || !collider->gameObject().CompareTag(TagManager::TrafficCar);
}

void CinematicPosition::RunNormal(engine::Transform& camera, engine::Transform& target, engine::GameObject& object) {
    const float dt = engine::Time::deltaTime();
    if (IsEndTransition) {
        const Vector3 goal = target.position() + Offset;
        const Vector3 to = goal - camera.position();
        // A tenth of the bus's speed: at speed 50 and a 0.02 s frame the camera moves 0.1 units. A
        // standing bus leaves it in place.
        const float stepLength = BusSpeed() * 0.1f * dt;
        const float d = to.magnitude();
        // Within one step of the goal the camera lands exactly on it instead of overshooting.
        camera.SetPosition(d <= stepLength ? goal : camera.position() + (d > 0.0f ? to / d : Vector3::zero()) * stepLength);
    }
    SmoothLook(camera, target);
    const float d = (target.position() - firstPosition).magnitude();
    // With the default Distance of 30 the shot ends beyond 30, or from 15 once the timer has run
    // out. A blocked view ends it at any distance after the timer, and from 19.5 without it. From
    // 20 the camera starts to trail the bus, beginning with the next frame. The linecast comes
    // last, so it runs only when the cheaper checks have not decided.
    if (d > Distance) return EndShot();
    if (d >= Distance * 2.0f / 3.0f) IsEndTransition = true;
    if (d >= Distance * 0.5f && IsEndTimer) return EndShot();
    if (IsEndTimer && IsAnyObstacleInFront(object)) return EndShot();
    if (d >= Distance * 0.65f && IsAnyObstacleInFront(object)) return EndShot();
}

// Two phases, each measured from its own firstPosition. With Distance 30 the camera sinks while
// the bus covers the first 15, then rises until the bus is more than 30 from the point where the
// phase changed.
void CinematicPosition::RunDropDown(engine::GameObject& camera, engine::Transform& target) {
    SmoothLook(camera.transform(), target);
    float d = (target.position() - firstPosition).magnitude();
    if (MovingIndex == 0) {
        if (d < Distance * 0.5f) {
            CamMoveVertical(camera, firstPosition, target.position(), Distance, "down");
        } else {
            firstPosition = target.position();
            MovingIndex = 1;
            // The distance was measured from the old start; left as it was, it could end the shot
            // in the very frame that begins the upward phase.
            d = 0.0f;
            CamMoveVertical(camera, firstPosition, target.position(), Distance, "up");
        }
    } else if (MovingIndex == 1) {
        CamMoveVertical(camera, firstPosition, target.position(), Distance, "up");
    }
    if (d > Distance) EndShot();
}

void CinematicPosition::RunCineCamView(engine::GameObject& camera, engine::GameObject& target) {
    if (IsDone) return;
    engine::Transform& cam = camera.transform();
    engine::Transform& tgt = target.transform();
    if (IsDropDown()) return RunDropDown(camera, tgt);
    if (IsFollowingTarget) {
        cam.SetPosition(tgt.position() + Offset);
        // Copies the target's rotation instead of looking at it, at a fixed rate that does not use
        // Speed.
        cam.SetRotation(Quaternion::Slerp(cam.rotation(), tgt.rotation(), Mathf::Clamp01(engine::Time::deltaTime() * 3.0f)));
        return;
    }
    RunNormal(cam, tgt, target);
}

void CinematicPosition::CamMoveVertical(engine::GameObject& camera, Vector3 first, Vector3 current, float maxDistance,
                                        const std::string& direction) {
    const engine::Transform* aim = direction == "up" ? start_dropDown.get()
                                   : direction == "down" ? end_dropDown.get()
                                                         : nullptr;
    // An unknown direction, a missing end point or a zero distance means no movement; the last
    // would otherwise divide by zero.
    if (aim == nullptr || maxDistance == 0.0f) return;
    engine::Transform& cam = camera.transform();
    // The share of the remaining height covered this frame. With 15 of 30 travelled, a 0.02 s
    // frame and speed 50 it is 0.5 * 0.02 * 50 * 0.1 = 0.05. Only the height changes, and the move
    // slows as it nears the end point.
    const float t = Mathf::Clamp01((current - first).magnitude() / maxDistance * engine::Time::deltaTime() * BusSpeed() * 0.1f);
    Vector3 p = cam.position();
    p.y += (aim->position().y - p.y) * t;
    cam.SetPosition(p);
}

void CinematicPosition::UpdatePosition(engine::GameObject& target, engine::GameObject& camera) {
    if (!IsAnyObstacleInFront(target)) {
        engine::Log::Error("No Blockage. Clear to go");
        return;
    }
    // The camera is moved once per shot; EndShot or ResetVariables allows the next move.
    if (IsSetNewPosition || !transform) return;
    Vector3 position = transform->position();
    if (HitInfo.collider() != nullptr) {
        const Vector3 toTarget = target.transform().position() - HitInfo.point;
        Vector3 flat{toTarget.x, 0.0f, toTarget.z};
        const float length = flat.magnitude();
        flat = length < 0.00001f ? Vector3::zero() : flat / length;
        // Three units from the hit towards the target on the ground plane, and six up: a hit at
        // (0, 1, 0) with the target at (10, 0, 0) gives (3, 7, 0). The anchor itself stays where
        // it is.
        position = HitInfo.point + flat * 3.0f + Vector3{0.0f, 6.0f, 0.0f};
    }
    engine::Log::Error("new position update");
    camera.transform().SetPosition(position);
    IsSetNewPosition = true;
}
