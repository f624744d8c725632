// Freezes the bus body on request and resumes it with the motion it had, turned by any change of heading.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/input/KeyCode.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector.hpp"

class ZORVEKVehicleStandardInput;

namespace engine {
class Rigidbody;
class VehicleController;
enum class RigidbodyInterpolation;
}  // namespace engine

/// The bus body's pause, on the bus template. The game states, the route, the gas station and the
/// engine start write `pause`; the body follows at the next physics step: frozen, it is kinematic
/// with the vehicle controller and the wheel colliders disabled; released, it gets back the saved
/// velocities. When the route turned the bus while it was frozen (it writes the heading of the
/// moment in `m_eulerAngles` before freezing), the saved velocity is turned by the same change.
class ZORVEKRigidbodyPause : public engine::Behaviour {
public:
    /// Requested state: true freezes the body.
    bool pause = false;
    engine::KeyCode pauseKey = engine::KeyCode::P;
    engine::Ref<engine::Rigidbody> m_rigidbody;
    /// The body is frozen now.
    bool m_pausedState = false;
    engine::Vector3 m_velocity = engine::Vector3::zero();
    engine::Vector3 m_angularVelocity = engine::Vector3::zero();
    /// Orientation (degrees) when a portal switch began; zero when none.
    engine::Vector3 m_eulerAngles = engine::Vector3::zero();
    engine::Quaternion prevRotation = engine::Quaternion::identity();
    engine::Ref<engine::VehicleController> m_vehicle;
    engine::Ref<ZORVEKVehicleStandardInput> m_input;

    bool PausedState() const { return m_pausedState; }
    bool IsPauseWithoutKinematic() const { return m_isPauseWithoutKinematic; }
    void SetIsPauseWithoutKinematic(bool value) { m_isPauseWithoutKinematic = value; }

    /// Sets the body's interpolation (none while freezing kinematically), then `pause`.
    void SetPause(bool on);
    void SetVelocity(engine::Vector3 velocity);
    void SetInterpolation(engine::RigidbodyInterpolation mode);

    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void Freeze();
    void FreezeWithoutKinematic();
    void Resume();
    /// Turns the saved velocity by the body's change of heading since m_eulerAngles.
    void ApplyHeadingChange();
    void SetWheelsEnabled(bool enabled);
    void RecordPose();

    engine::Vector3 recordedPosition_ = engine::Vector3::zero();
    bool m_isPauseWithoutKinematic = false;
};
