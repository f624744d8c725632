// A simulated rigid body: mass, motion, forces and the link between its Transform and the simulation.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector.hpp"

namespace engine {

namespace physics_detail {
struct BodyEntry;
}

/// How AddForce and AddTorque apply their vector.
enum class ForceMode {
    Force,          ///< continuous force (N), spread over the next physics step, scaled by 1/mass
    Acceleration,   ///< continuous acceleration (m/s²), independent of mass
    Impulse,        ///< instant impulse (N·s), scaled by 1/mass
    VelocityChange  ///< instant velocity change (m/s), independent of mass
};

/// Kept for callers that set it; nothing is drawn, so it has no effect on the simulation.
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

/// A body moved by the physics world. After every physics step a non-kinematic body's Transform (of the
/// Rigidbody's own object) is set from the simulation. A kinematic body follows its Transform instead:
/// moving the Transform, or MovePosition/MoveRotation, moves the body and pushes dynamic bodies it meets.
/// Only MovePosition/MoveRotation give a kinematic body a velocity (the move over the step); placing it
/// through its Transform is a jump, after which it reads as standing still.
/// Setting the Transform of a dynamic body between steps teleports it and keeps its velocity.
///
/// Becoming kinematic clears the velocity and angular velocity; a body made dynamic again starts at rest
/// (add any saved motion back with ForceMode::VelocityChange).
///
/// The shape of the body is the union of its solid colliders (on its object and descendants without a
/// Rigidbody of their own). Angular values are in radians per second.
class Rigidbody final : public Component {
public:
    Rigidbody();
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass() const { return mass_; }
    /// Values at or below zero are raised to a small positive mass.
    void SetMass(float mass);

    Vector3 velocity() const;
    void SetVelocity(Vector3 velocity);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 radiansPerSecond);

    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation interpolation) { interpolation_ = interpolation; }

    /// Linear and angular drag: each step the velocity is multiplied by max(0, 1 - dt * drag).
    float drag() const { return drag_; }
    void SetDrag(float drag) { drag_ = drag < 0.0f ? 0.0f : drag; }
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag) { angularDrag_ = angularDrag < 0.0f ? 0.0f : angularDrag; }

    /// The centre of mass in the object's local frame (unscaled). Computed from the solid colliders
    /// (volume-weighted) until set; ResetCenterOfMass returns to the computed one.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(Vector3 local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    /// The body's world pose: the Transform's while the body is not simulated yet.
    Vector3 position() const;
    Quaternion rotation() const;
    /// Teleports the body (and its Transform) at once.
    void SetPosition(Vector3 position);
    void SetRotation(Quaternion rotation);
    /// Moves the body to the pose at the next physics step. A kinematic body sweeps there and pushes what
    /// it meets; a dynamic body is placed there.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    /// Kinematic bodies ignore forces and torques. Every call wakes the body.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode = ForceMode::Force);
    /// Velocity of the body at a world point, rotation included.
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    void WakeUp();
    /// Puts the body to sleep until a force, a velocity change or a contact wakes it.
    void Sleep();
    bool IsSleeping() const;

private:
    friend struct physics_detail::BodyEntry;
    friend class PhysicsWorld;
    /// The simulation's record of this body, built now when needed; nullptr without a physics world.
    physics_detail::BodyEntry* Entry() const;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool hasCustomCenterOfMass_ = false;
    Vector3 customCenterOfMass_ = Vector3::zero();
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    /// Motion set before the body is simulated, handed over when it is built.
    Vector3 pendingVelocity_ = Vector3::zero();
    Vector3 pendingAngularVelocity_ = Vector3::zero();
    physics_detail::BodyEntry* entry_ = nullptr;
};

}  // namespace engine
