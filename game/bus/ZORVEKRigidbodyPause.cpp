/*
 * Separates the request to pause from the act of pausing. `pause` may change at any time, while
 * FixedUpdate compares it with `m_pausedState` and calls Freeze or Resume once per change. Freeze
 * saves the velocities and stops the bus either by making the body kinematic or, in the other
 * mode, by leaving physics on and cutting the driver's input. Resume undoes this and gives the
 * saved motion back, turned by any change of heading.
 */
#include "game/bus/ZORVEKRigidbodyPause.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "engine/vehicle/WheelCollider.hpp"
#include "game/bus/ZORVEKVehicleStandardInput.hpp"

namespace {
constexpr float kCatchUpDistance = 10.0f;
}  // namespace

void ZORVEKRigidbodyPause::SetPause(bool on) {
    if (engine::Rigidbody* body = m_rigidbody.get()) {
        // Interpolation is dropped only for a kinematic freeze; a release, or a pause that leaves
        // physics on, keeps it.
        body->SetInterpolation(m_isPauseWithoutKinematic || !on ? engine::RigidbodyInterpolation::Interpolate
                                                                : engine::RigidbodyInterpolation::None);
    }
    pause = on;
}

void ZORVEKRigidbodyPause::SetVelocity(engine::Vector3 velocity) {
    if (engine::Rigidbody* body = m_rigidbody.get()) {
        body->SetVelocity(velocity);
    }
}

void ZORVEKRigidbodyPause::SetInterpolation(engine::RigidbodyInterpolation mode) {
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        body->SetInterpolation(mode);
    }
}

void ZORVEKRigidbodyPause::OnEnable() {
    m_rigidbody = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
    m_vehicle = engine::Ref<engine::VehicleController>(GetComponent<engine::VehicleController>());
    m_input = engine::Ref<ZORVEKVehicleStandardInput>(GetComponent<ZORVEKVehicleStandardInput>());
    RecordPose();
}

void ZORVEKRigidbodyPause::Update() {
    const ZORVEKVehicleStandardInput* input = m_input.get();
    if (input != nullptr && input->IsControllable && engine::Input::GetKeyDown(pauseKey)) {
        // Changes the request only. The body follows at the next physics step, so two presses
        // before that step cancel out.
        pause = !pause;
    }
}

void ZORVEKRigidbodyPause::FixedUpdate() {
    if (pause) {
        if (!m_pausedState) {
            Freeze();
        }
    } else if (m_pausedState) {
        Resume();
    }
}

void ZORVEKRigidbodyPause::Freeze() {
    engine::Rigidbody* body = m_rigidbody.get();
    // `m_pausedState` stays false without a body, so FixedUpdate tries again at each step while
    // the pause is requested.
    if (body == nullptr) {
        return;
    }
    // Both velocities are taken before anything below changes the body, because Resume restores
    // the motion from them.
    m_velocity = body->velocity();
    m_angularVelocity = body->angularVelocity();
    m_pausedState = true;
    if (m_isPauseWithoutKinematic) {
        FreezeWithoutKinematic();
        return;
    }
    body->SetIsKinematic(true);
    if (engine::VehicleController* vehicle = m_vehicle.get()) {
        vehicle->SetEnabled(false);
        SetWheelsEnabled(false);
    }
}

void ZORVEKRigidbodyPause::FreezeWithoutKinematic() {
    engine::Transform& pose = transform();
    const engine::Vector3 current = pose.position();
    // Pulls the bus back almost to the recorded pose if it is less than 10 units away. With a 0.02
    // s step, a recorded x of 100 and a current x of 105 give 100.1. At 10 units or more the pose
    // is left as it is.
    if (engine::Vector3::Distance(recordedPosition_, current) < kCatchUpDistance) {
        const float w = std::clamp(engine::Time::fixedDeltaTime(), 0.0f, 1.0f);
        pose.SetPosition(recordedPosition_ + (current - recordedPosition_) * w);
        pose.SetRotation(engine::Quaternion::Slerp(prevRotation, pose.rotation(), w));
    }
    if (engine::VehicleController* vehicle = m_vehicle.get()) {
        // The vehicle controller keeps running in this mode; only the input component is disabled,
        // so Resume has to enable it again.
        vehicle->SetEnabled(true);
        if (m_input) {
            m_input->SetEnabled(false);
        }
    }
    // Recorded after the pull-back, so the next freeze of this kind starts from the pose the bus
    // really has.
    RecordPose();
    ApplyHeadingChange();
}

void ZORVEKRigidbodyPause::Resume() {
    engine::Rigidbody* body = m_rigidbody.get();
    if (body == nullptr) {
        return;
    }
    // Has to come before the velocities are given back, since a kinematic body doesn't respond to
    // forces.
    body->SetIsKinematic(false);
    body->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    if (engine::VehicleController* vehicle = m_vehicle.get()) {
        // Wheels come back before the controller, the reverse of the order in Freeze, so the
        // controller isn't enabled over disabled colliders.
        SetWheelsEnabled(true);
        vehicle->SetEnabled(true);
        if (m_input) {
            m_input->SetEnabled(true);
        }
    }
    // Must precede AddForce, which uses the turned `m_velocity`.
    ApplyHeadingChange();
    // VelocityChange ignores mass, so the saved vectors can be passed as they are.
    body->AddForce(m_velocity, engine::ForceMode::VelocityChange);
    body->AddTorque(m_angularVelocity, engine::ForceMode::VelocityChange);
    m_pausedState = false;
    // Zero means no heading is pending; a leftover value would turn the velocity again at the next
    // pause.
    m_eulerAngles = engine::Vector3::zero();
}

void ZORVEKRigidbodyPause::ApplyHeadingChange() {
    const engine::Rigidbody* body = m_rigidbody.get();
    if (body == nullptr || m_eulerAngles.sqrMagnitude() < 1e-10f) {
        return;
    }
    // The Transform carries the heading the route gave the frozen (kinematic) body.
    float d = std::fmod(transform().eulerAngles().y - m_eulerAngles.y, 360.0f);
    if (d < 0.0f) {
        d += 360.0f;
    }
    if (d > 180.0f) {
        d -= 360.0f;
    }
    // Turning about the up axis changes the direction but not the speed or the vertical part.
    m_velocity = engine::Quaternion::AngleAxis(d, engine::Vector3::up()) * m_velocity;
}

void ZORVEKRigidbodyPause::SetWheelsEnabled(bool enabled) {
    // The true argument includes wheels on inactive child objects.
    for (engine::WheelCollider* wheel : gameObject().GetComponentsInChildren<engine::WheelCollider>(true)) {
        wheel->SetEnabled(enabled);
    }
}

void ZORVEKRigidbodyPause::RecordPose() {
    recordedPosition_ = transform().position();
    prevRotation = transform().rotation();
}
