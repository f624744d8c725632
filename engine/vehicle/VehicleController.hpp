// The vehicle physics controller: drives a rigid body on raycast wheels from steer, throttle and brakes.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Vector.hpp"
#include "engine/vehicle/GroundMaterial.hpp"
#include "engine/vehicle/WheelCollider.hpp"

class btRigidBody;

namespace engine {

class Collider;
class Rigidbody;

/// One wheel as authored on the vehicle: its collider, the model it turns and spins, and what it does.
struct VehicleWheel {
    Ref<WheelCollider> wheelCollider;
    /// The visible wheel; placed and spun with the wheel after every physics step when set.
    Ref<Transform> wheelTransform;
    bool steer = false;
    bool brake = true;
    bool handbrake = false;
    bool drive = false;
};

/// What one wheel does in the last physics step.
struct WheelData {
    bool steer = false;
    bool drive = false;
    /// Spin in radians per second, positive rolling forwards.
    float angularVelocity = 0.0f;
    /// Steering angle in degrees, positive to the right.
    float steerAngle = 0.0f;
    bool grounded = false;
    /// The collider under the tyre, while grounded.
    Ref<Collider> groundCollider;
    /// The ground's surface kind, or none when the ground has no GroundMaterial (or the wheel is airborne).
    std::optional<SurfaceType> groundMaterial;
    /// Tyre slip at the contact in m/s: x sideways, y along the wheel (positive when the tyre's surface
    /// runs faster than the ground: wheelspin; negative when it runs slower: locked braking).
    Vector2 tireSlip;
    /// Size of tireSlip.
    float combinedTireSlip = 0.0f;
    /// Speed of the wheel's hub along the wheel's forward direction, m/s.
    float velocity = 0.0f;
    /// Suspension force in newtons.
    float suspensionForce = 0.0f;
    /// How far the suspension is extended, 0 (fully compressed) .. 1 (fully extended).
    float suspensionPosition = 1.0f;
    /// World position of the wheel's centre.
    Vector3 position;
};

/// Drives the Rigidbody on its own object with the listed wheels. Inputs are written by the game every
/// step or frame and read at each physics step: `steerInput` -1 .. 1 (positive right), `throttleInput`
/// -1 .. 1 (negative drives backwards), `brakeInput` 0 .. 1, `handbrakeInput` 0 .. 1.
///
/// While the controller is disabled (or its object inactive) the wheels neither touch the ground nor push
/// the body. Wheels are kept ordered front first (by their position along the body) from the first step.
/// Impacts and drags are detected only while `processContacts` is on; impact callbacks run inside the
/// physics step that saw the impact.
class VehicleController : public Behaviour {
public:
    VehicleController();
    VehicleController(const VehicleController& other);
    ~VehicleController() override;

    std::vector<VehicleWheel> wheels;

    float steerInput = 0.0f;
    float throttleInput = 0.0f;
    float brakeInput = 0.0f;
    float handbrakeInput = 0.0f;

    /// Steering angle of the steered wheels at full input, degrees.
    float maxSteerAngle = 35.0f;
    /// Force at full throttle, shared by the driven wheels, N.
    float maxDriveForce = 12000.0f;
    /// The drive force fades out towards these speeds, m/s.
    float maxSpeedForward = 27.0f;
    float maxSpeedReverse = 8.0f;
    /// Brake force at full brake input, shared by the braking wheels, N; the handbrake uses the same.
    float maxBrakeForce = 30000.0f;
    /// Rolling resistance as a fraction of the vehicle's weight; also what holds it still at rest.
    float rollingResistance = 0.02f;
    /// Multiplies the tyres' grip.
    float tireFriction = 1.0f;
    /// 0 .. 1: how much the body's roll is kept from tipping it over.
    float antiRoll = 0.9f;

    /// Contact processing: impacts and drags are tracked only while on.
    bool processContacts = false;
    /// Called inside the physics step of each impact, after the impact fields were set.
    std::vector<std::function<void()>> onImpact;

    /// Signed speed along the vehicle's forward direction, m/s.
    float speed() const;
    /// Current steering angle of the steered wheels, degrees, positive right.
    float steerAngle() const { return steerAngle_; }
    /// Per wheel, in the order of `wheels`.
    const std::vector<WheelData>& wheelData() const { return wheelData_; }

    /// The last impact: mean contact position and relative velocity in the vehicle's space, and whether
    /// the other side was hard (no GroundMaterial, or a hard one).
    Vector3 localImpactPosition() const { return localImpactPosition_; }
    Vector3 localImpactVelocity() const { return localImpactVelocity_; }
    bool isHardImpact() const { return isHardImpact_; }
    /// The body sliding along something in the last step: position and sliding velocity in the
    /// vehicle's space (zero when nothing slides), and whether that is hard.
    Vector3 localDragPosition() const { return localDragPosition_; }
    Vector3 localDragVelocity() const { return localDragVelocity_; }
    bool isHardDrag() const { return isHardDrag_; }

    /// Puts the vehicle back on its wheels where it stands: the same position raised by `resetHeight`,
    /// only the heading kept, and no motion.
    void ResetVehicle();
    float resetHeight = 0.2f;

    /// Enables or disables the controller together with every wheel collider of its wheels.
    void SetVehicleEnabled(bool enabled);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Impl;
    void BeforeStep(float dt);
    bool EnsureVehicle();
    void BuildVehicle(btRigidBody& chassis);
    void ConfigureWheels();
    void ApplyInputs(float dt);
    bool WasPlaced() const;
    void SeatOnGround();
    void LowerOntoSprings(float dt);
    bool IsResting() const;
    void HoldAtRest();
    void AfterStep(float dt);
    void ReadWheels(float dt);
    void TrackContacts();
    void PlaceVisualWheels();

    std::unique_ptr<Impl> impl_;
    std::vector<WheelData> wheelData_;
    float steerAngle_ = 0.0f;
    Vector3 localImpactPosition_;
    Vector3 localImpactVelocity_;
    bool isHardImpact_ = true;
    Vector3 localDragPosition_;
    Vector3 localDragVelocity_;
    bool isHardDrag_ = true;
};

}  // namespace engine
