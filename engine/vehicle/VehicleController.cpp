#include "engine/vehicle/VehicleController.hpp"

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/physics/BulletBridge.hpp"
#include "engine/physics/ClosestRay.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;
/// Bullet's friction slip is a friction coefficient; this is the tyre's on hard ground.
constexpr float kBaseTireGrip = 1.5f;
/// New contacts whose approach speed is below this are touches, not impacts (m/s).
constexpr float kImpactMinSpeed = 0.05f;
/// Below this ground speed (m/s) and yaw rate (rad/s) an undriven vehicle on all its wheels stands still.
constexpr float kRestSpeed = 0.1f;
/// A body set down with its wheels at most this far above the ground (m) is seated on them.
constexpr float kSeatReach = 1.0f;
/// A body found this far (m) from where the last step left it was placed there by its owner.
constexpr float kPlacedDistance = 0.05f;
/// A seated body is lowered onto its springs over this long (s), as a jack lets a vehicle down.
constexpr float kSetDownTime = 0.5f;

btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

/// The wheel rays: they skip the vehicle's own body and every object that does not respond to contacts
/// (triggers), keep Bullet's collision filters, and remember which collider each wheel stands on.
class WheelRaycaster final : public btVehicleRaycaster {
public:
    struct Hit {
        Ref<Collider> collider;
    };

    WheelRaycaster(btDynamicsWorld& world, const btRigidBody& chassis) : world_(world), chassis_(chassis) {}

    void BeginStep(std::vector<bool> wheelEnabled) {
        enabled_ = std::move(wheelEnabled);
        hits_.assign(enabled_.size(), Hit{});
        next_ = 0;
    }
    const Hit& hit(std::size_t wheel) const { return hits_[wheel]; }

    /// The fraction of the way from `from` to `to` where the first ground a wheel would stand on lies.
    std::optional<btScalar> GroundAlong(const btVector3& from, const btVector3& to) const {
        bullet::RayHit hit;
        if (!bullet::ClosestRay(world_, from, to, Filter(chassis_), hit)) return std::nullopt;
        return hit.fraction;
    }

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        // Bullet leaves the result's vectors unset; a miss reports a full-length ray along it, pointing up.
        result.m_hitPointInWorld = to;
        result.m_hitNormalInWorld = (from - to).length2() > 0 ? (from - to).normalized() : btVector3(0, 1, 0);
        result.m_distFraction = 1;
        // The vehicle casts once per wheel per step, in wheel order.
        const std::size_t wheel = enabled_.empty() ? 0 : next_++ % enabled_.size();
        if (wheel >= enabled_.size() || !enabled_[wheel]) return nullptr;
        const Filter filter(chassis_);
        bullet::RayHit hit;
        if (!bullet::ClosestRay(world_, from, to, filter, hit)) return nullptr;
        result.m_hitPointInWorld = hit.point;
        result.m_hitNormalInWorld = hit.normal;
        result.m_distFraction = hit.fraction;
        hits_[wheel].collider = Ref<Collider>(bullet::ColliderOf(hit.object, hit.childIndex));
        return const_cast<btCollisionObject*>(hit.object);
    }

private:
    /// Bullet's collision filters of the chassis, without the chassis itself and without triggers.
    struct Filter final : bullet::RayFilter {
        explicit Filter(const btRigidBody& chassis)
            : self(&chassis),
              group(chassis.getBroadphaseHandle()->m_collisionFilterGroup),
              mask(chassis.getBroadphaseHandle()->m_collisionFilterMask) {}
        bool Accepts(const btCollisionObject& object) const override {
            if (&object == self || !object.hasContactResponse()) return false;
            const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
            return (proxy->m_collisionFilterGroup & mask) != 0 && (group & proxy->m_collisionFilterMask) != 0;
        }
        const btCollisionObject* self;
        int group;
        int mask;
    };

    btDynamicsWorld& world_;
    const btRigidBody& chassis_;
    std::vector<bool> enabled_;
    std::vector<Hit> hits_;
    std::size_t next_ = 0;
};

/// Bullet leaves a new wheel's contact state unset until its first ray cast (and places the wheel from
/// that unset suspension length); before it, the wheel reads as hanging at rest length in the air.
void ClearContactState(btWheelInfo& info) {
    btWheelInfo::RaycastInfo& ray = info.m_raycastInfo;
    ray.m_isInContact = false;
    ray.m_groundObject = nullptr;
    ray.m_suspensionLength = info.getSuspensionRestLength();
    ray.m_contactNormalWS = -ray.m_wheelDirectionWS;
    ray.m_contactPointWS = ray.m_hardPointWS + ray.m_wheelDirectionWS * (ray.m_suspensionLength + info.m_wheelsRadius);
    info.m_suspensionRelativeVelocity = 0;
    info.m_clippedInvContactDotSuspension = 1;
    info.m_wheelsSuspensionForce = 0;
    info.m_skidInfo = 1;
    info.m_clientInfo = nullptr;
}

bool IsHard(const Collider* collider) {
    const GroundMaterial* material = GroundMaterial::Of(collider);
    return !material || material->surfaceType == SurfaceType::Hard;
}

/// The chassis's contacts of one step: new ones met fast enough are impacts, lasting ones drags. Positions
/// and velocities are summed in the chassis's frame.
struct ContactSums {
    Vector3 impactPos, impactVel, dragPos, dragVel;
    int impacts = 0;
    int drags = 0;
    bool impactHard = false;
    bool dragHard = false;

    void Add(const btRigidBody& chassis, const btVector3& velocityBefore, const btVector3& angularBefore,
             const btCollisionObject& other, const btManifoldPoint& pt, bool chassisIsA) {
        if (pt.getDistance() > 0.01f) return;
        const btTransform& com = chassis.getCenterOfMassTransform();
        const btVector3 point = chassisIsA ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB();
        // Bullet's normal points from B to A; this one points from the chassis out.
        const btVector3 normal = chassisIsA ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
        const btRigidBody* otherBody = btRigidBody::upcast(&other);
        btVector3 otherVel(0, 0, 0);
        if (otherBody) otherVel = otherBody->getVelocityInLocalPoint(point - otherBody->getCenterOfMassPosition());
        const bool hard = IsHard(bullet::ColliderOf(&other, chassisIsA ? pt.m_index1 : pt.m_index0));
        const btVector3 arm = point - chassis.getCenterOfMassPosition();
        if (pt.getLifeTime() <= 1) {
            // The approach speed is the one before the step: the solver has already stopped it.
            const btVector3 before = velocityBefore + angularBefore.cross(arm) - otherVel;
            if (before.dot(normal) < kImpactMinSpeed) return;
            impactPos += FromBt(com.invXform(point));
            impactVel += FromBt(com.getBasis().transpose() * before);
            impactHard = impactHard || hard;
            ++impacts;
            return;
        }
        btVector3 rel = chassis.getVelocityInLocalPoint(arm) - otherVel;
        rel -= normal * rel.dot(normal);
        dragPos += FromBt(com.invXform(point));
        dragVel += FromBt(com.getBasis().transpose() * rel);
        dragHard = dragHard || hard;
        ++drags;
    }
};

}  // namespace

struct VehicleController::Impl {
    int beforeId = -1;
    int afterId = -1;
    Ref<Rigidbody> rigidbody;
    btRigidBody* chassis = nullptr;
    std::unique_ptr<WheelRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    std::vector<Ref<WheelCollider>> builtWheels;
    btVector3 velocityBeforeStep{0, 0, 0};
    /// Where the body's centre of mass was after the last step, to tell a placed body from a moving one.
    std::optional<btVector3> positionAfterStep;
    /// Seconds left of lowering a seated body onto its springs.
    float setDownLeft = 0.0f;
    btVector3 angularVelocityBeforeStep{0, 0, 0};
    /// Per wheel, the ground material of the collider it last stood on, kept while no material came or went.
    struct Ground {
        int colliderId = 0;
        std::uint64_t revision = 0;
        const GroundMaterial* material = nullptr;
    };
    std::vector<Ground> grounds;

    const GroundMaterial* GroundOf(std::size_t wheel, const Collider* collider) {
        if (!collider) return nullptr;
        if (grounds.size() <= wheel) grounds.resize(wheel + 1);
        Ground& ground = grounds[wheel];
        if (ground.colliderId != collider->GetInstanceID() || ground.revision != GroundMaterial::revision()) {
            ground = {collider->GetInstanceID(), GroundMaterial::revision(), GroundMaterial::Of(collider)};
        }
        return ground.material;
    }

    void RemoveVehicle() {
        // The body may sleep again once no vehicle holds it up; only while it still exists.
        if (vehicle && rigidbody && chassis) chassis->forceActivationState(ACTIVE_TAG);
        vehicle.reset();
        raycaster.reset();
        chassis = nullptr;
        builtWheels.clear();
        positionAfterStep.reset();
        setDownLeft = 0.0f;
    }
};

VehicleController::VehicleController() : impl_(std::make_unique<Impl>()) {}

// A copy takes the authored settings and wheels; its simulation starts anew.
VehicleController::VehicleController(const VehicleController& other)
    : Behaviour(other),
      wheels(other.wheels),
      steerInput(other.steerInput),
      throttleInput(other.throttleInput),
      brakeInput(other.brakeInput),
      handbrakeInput(other.handbrakeInput),
      maxSteerAngle(other.maxSteerAngle),
      maxDriveForce(other.maxDriveForce),
      maxSpeedForward(other.maxSpeedForward),
      maxSpeedReverse(other.maxSpeedReverse),
      maxBrakeForce(other.maxBrakeForce),
      rollingResistance(other.rollingResistance),
      tireFriction(other.tireFriction),
      antiRoll(other.antiRoll),
      processContacts(other.processContacts),
      resetHeight(other.resetHeight),
      impl_(std::make_unique<Impl>()) {}

VehicleController::~VehicleController() = default;

void VehicleController::OnEnable() {
    if (impl_->beforeId < 0) impl_->beforeId = bullet::AddBeforeStep([this](float dt) { BeforeStep(dt); });
    if (impl_->afterId < 0) impl_->afterId = bullet::AddAfterStep([this](float dt) { AfterStep(dt); });
}

void VehicleController::OnDisable() {
    if (impl_->beforeId >= 0) bullet::RemoveStepListener(impl_->beforeId);
    if (impl_->afterId >= 0) bullet::RemoveStepListener(impl_->afterId);
    impl_->beforeId = impl_->afterId = -1;
    impl_->RemoveVehicle();
    // A body frozen in place (kinematic) still stands on its wheels: they keep what they last read, so
    // the springs do not seem to take the whole weight afresh when it is freed.
    const Rigidbody* body = GetComponent<Rigidbody>();
    if (body && body->isKinematic()) return;
    for (WheelData& data : wheelData_) {
        data.grounded = false;
        data.groundCollider = nullptr;
        data.groundMaterial.reset();
        data.suspensionForce = 0.0f;
        data.tireSlip = Vector2::zero();
        data.combinedTireSlip = 0.0f;
    }
}

void VehicleController::OnDestroy() { OnDisable(); }

float VehicleController::speed() const {
    const Rigidbody* body = GetComponent<Rigidbody>();
    return body ? Vector3::Dot(body->velocity(), transform().forward()) : 0.0f;
}

void VehicleController::ResetVehicle() {
    Rigidbody* body = GetComponent<Rigidbody>();
    const float yaw = transform().eulerAngles().y;
    const Vector3 position = transform().position() + Vector3::up() * resetHeight;
    const Quaternion upright = Quaternion::Euler(0.0f, yaw, 0.0f);
    if (body) {
        body->SetPosition(position);
        body->SetRotation(upright);
        body->SetVelocity(Vector3::zero());
        body->SetAngularVelocity(Vector3::zero());
    } else {
        transform().SetPositionAndRotation(position, upright);
    }
}

void VehicleController::SetVehicleEnabled(bool enabled) {
    for (VehicleWheel& wheel : wheels) {
        if (WheelCollider* collider = wheel.wheelCollider.get()) collider->SetEnabled(enabled);
    }
    SetEnabled(enabled);
}

void VehicleController::BeforeStep(float dt) {
    if (!EnsureVehicle()) return;
    ConfigureWheels();
    if (WasPlaced()) SeatOnGround();
    LowerOntoSprings(dt);
    ApplyInputs(dt);
    std::vector<bool> enabled;
    for (const VehicleWheel& wheel : wheels) {
        const WheelCollider* collider = wheel.wheelCollider.get();
        enabled.push_back(collider && collider->enabled());
    }
    impl_->raycaster->BeginStep(std::move(enabled));
    impl_->velocityBeforeStep = impl_->chassis->getLinearVelocity();
    impl_->angularVelocityBeforeStep = impl_->chassis->getAngularVelocity();
    // Run before the world's step rather than as one of its actions (which come after integration), so
    // the wheels' impulses meet this step's gravity and a vehicle at rest reads no velocity.
    // Bullet solves each tyre's friction on its own, so four tyres at rest overshoot one another and the
    // body trembles. Standing still without drive, static grip holds it instead: the tyres' sliding
    // friction is left out and the body's motion along the ground and its yaw are taken out.
    const bool resting = IsResting();
    if (resting) {
        for (int i = 0; i < impl_->vehicle->getNumWheels(); ++i) impl_->vehicle->getWheelInfo(i).m_frictionSlip = 0.0f;
    }
    impl_->vehicle->updateVehicle(dt);
    if (resting) HoldAtRest();
}

bool VehicleController::WasPlaced() const {
    const btRigidBody& chassis = *impl_->chassis;
    if (chassis.isStaticOrKinematicObject()) return false;
    if (!impl_->positionAfterStep) return true;
    return (chassis.getCenterOfMassPosition() - *impl_->positionAfterStep).length() > kPlacedDistance;
}

void VehicleController::SeatOnGround() {
    // A body put down (spawned, moved to a stop) with its wheels hanging above the road would drop onto
    // its springs, which would go from carrying nothing to more than its weight in one step. It is put
    // down with its tyres touching the road, tilted to the road under them, and lowered onto its springs
    // over kSetDownTime instead.
    btRaycastVehicle& vehicle = *impl_->vehicle;
    btRigidBody& chassis = *impl_->chassis;
    btTransform pose = chassis.getCenterOfMassTransform();
    const btVector3 down = -pose.getBasis().getColumn(1);
    // How far each tyre hangs above the road at full extension, as a plane over the body's x and z:
    // gap = a + b x + c z, fitted by least squares.
    double n = 0, sx = 0, sz = 0, sxx = 0, szz = 0, sxz = 0, sg = 0, sxg = 0, szg = 0;
    for (int i = 0; i < vehicle.getNumWheels(); ++i) {
        const WheelCollider* collider = wheels[static_cast<std::size_t>(i)].wheelCollider.get();
        if (!collider || !collider->enabled()) continue;
        const btWheelInfo& info = vehicle.getWheelInfo(i);
        const btVector3 top = pose * info.m_chassisConnectionPointCS;
        const float rest = info.getSuspensionRestLength();
        const float reach = rest + info.m_wheelsRadius + kSeatReach;
        const std::optional<btScalar> fraction = impl_->raycaster->GroundAlong(top, top + down * reach);
        // A wheel over nothing (or a top already below the road): the springs sort it out as they are.
        if (!fraction || *fraction <= 0.0f) return;
        const double gap = *fraction * reach - (rest + info.m_wheelsRadius);
        const double x = info.m_chassisConnectionPointCS.x(), z = info.m_chassisConnectionPointCS.z();
        n += 1;
        sx += x, sz += z, sxx += x * x, szz += z * z, sxz += x * z;
        sg += gap, sxg += x * gap, szg += z * gap;
    }
    if (n < 3) return;
    // Solve the normal equations [n sx sz; sx sxx sxz; sz sxz szz] (a b c) = (sg sxg szg) by Cramer's rule.
    auto det3 = [](double a11, double a12, double a13, double a21, double a22, double a23, double a31, double a32,
                   double a33) {
        return a11 * (a22 * a33 - a23 * a32) - a12 * (a21 * a33 - a23 * a31) + a13 * (a21 * a32 - a22 * a31);
    };
    const double det = det3(n, sx, sz, sx, sxx, sxz, sz, sxz, szz);
    if (std::fabs(det) < 1e-9) return;
    const double a = det3(sg, sx, sz, sxg, sxx, sxz, szg, sxz, szz) / det;
    const double b = det3(n, sg, sz, sx, sxg, sxz, sz, szg, szz) / det;
    const double c = det3(n, sx, sg, sx, sxx, sxg, sz, sxz, szg) / det;
    // Only a body hanging above the road: one already on its springs, or pressed into them, is left to them.
    if (a <= 0.0) return;
    // Lowering a point (x, z) by b x + c z is a roll of -b about the forward axis and a pitch of c about
    // the right axis.
    const btQuaternion tilt = btQuaternion(btVector3(1, 0, 0), static_cast<btScalar>(std::atan(c))) *
                              btQuaternion(btVector3(0, 0, 1), static_cast<btScalar>(-std::atan(b)));
    pose.setOrigin(pose.getOrigin() + down * static_cast<btScalar>(a));
    pose.setRotation(pose.getRotation() * tilt);
    chassis.setCenterOfMassTransform(pose);
    chassis.setInterpolationWorldTransform(pose);
    const btVector3 v = chassis.getLinearVelocity();
    const btVector3 up = -down;
    if (v.dot(up) < 0.0f) chassis.setLinearVelocity(v - up * v.dot(up));
    chassis.setAngularVelocity(btVector3(0, 0, 0));
    impl_->setDownLeft = kSetDownTime;
}

void VehicleController::LowerOntoSprings(float dt) {
    if (impl_->setDownLeft <= 0.0f) return;
    btRigidBody& chassis = *impl_->chassis;
    const float mass = chassis.getInvMass() > 0.0f ? 1.0f / chassis.getInvMass() : 1.0f;
    // The share of the weight the springs do not carry yet, taken off the body.
    impl_->setDownLeft = std::max(impl_->setDownLeft - dt, 0.0f);
    const float held = impl_->setDownLeft / kSetDownTime;
    chassis.applyCentralForce(btVector3(0, 1, 0) * (mass * kGravity * held));
}

bool VehicleController::IsResting() const {
    if (std::fabs(throttleInput) > 1e-3f || wheels.empty()) return false;
    for (int i = 0; i < impl_->vehicle->getNumWheels(); ++i) {
        if (!impl_->vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact) return false;
    }
    const btRigidBody& chassis = *impl_->chassis;
    const btVector3 up = chassis.getCenterOfMassTransform().getBasis().getColumn(1);
    const btVector3 v = chassis.getLinearVelocity();
    return (v - up * v.dot(up)).length() <= kRestSpeed && std::fabs(chassis.getAngularVelocity().dot(up)) <= kRestSpeed;
}

void VehicleController::HoldAtRest() {
    btRigidBody& chassis = *impl_->chassis;
    const btVector3 up = chassis.getCenterOfMassTransform().getBasis().getColumn(1);
    const btVector3 v = chassis.getLinearVelocity();
    const btVector3 w = chassis.getAngularVelocity();
    chassis.setLinearVelocity(up * v.dot(up));
    chassis.setAngularVelocity(w - up * w.dot(up));
}

bool VehicleController::EnsureVehicle() {
    Rigidbody* body = GetComponent<Rigidbody>();
    btRigidBody* chassis = body ? bullet::Body(*body) : nullptr;
    if (!chassis || !chassis->isInWorld()) {
        impl_->RemoveVehicle();
        return false;
    }
    bool same = impl_->vehicle && impl_->chassis == chassis && impl_->rigidbody.get() == body &&
                impl_->builtWheels.size() == wheels.size();
    for (std::size_t i = 0; same && i < wheels.size(); ++i) same = impl_->builtWheels[i] == wheels[i].wheelCollider;
    if (!same) {
        impl_->RemoveVehicle();
        impl_->rigidbody = Ref<Rigidbody>(body);
        BuildVehicle(*chassis);
    }
    return true;
}

void VehicleController::BuildVehicle(btRigidBody& chassis) {
    // Front wheels first: ordered by how far forward each hangs on the body.
    auto along = [this](const VehicleWheel& w) {
        const WheelCollider* c = w.wheelCollider.get();
        return c ? transform().InverseTransformPoint(c->transform().position()).z : -Mathf::Infinity;
    };
    std::stable_sort(wheels.begin(), wheels.end(),
                     [&](const VehicleWheel& a, const VehicleWheel& b) { return along(a) > along(b); });

    btDynamicsWorld& world = bullet::World();
    impl_->chassis = &chassis;
    impl_->raycaster = std::make_unique<WheelRaycaster>(world, chassis);
    btRaycastVehicle::btVehicleTuning tuning;
    impl_->vehicle = std::make_unique<btRaycastVehicle>(tuning, &chassis, impl_->raycaster.get());
    impl_->vehicle->setCoordinateSystem(0, 1, 2);
    // Bullet's forward is up × axle, so an axle pointing left gives +z forward.
    const btVector3 down(0, -1, 0);
    const btVector3 axle(-1, 0, 0);
    for (const VehicleWheel& wheel : wheels) {
        const WheelCollider* c = wheel.wheelCollider.get();
        btWheelInfo& info = impl_->vehicle->addWheel(btVector3(0, 0, 0), down, axle, c ? c->suspensionDistance : 0.3f,
                                                     c ? c->radius : 0.5f, tuning, wheel.steer);
        ClearContactState(info);
        impl_->vehicle->updateWheelTransform(impl_->vehicle->getNumWheels() - 1, false);
        impl_->builtWheels.push_back(wheel.wheelCollider);
    }
    chassis.setActivationState(DISABLE_DEACTIVATION);
    if (wheelData_.size() != wheels.size()) wheelData_.assign(wheels.size(), WheelData{});
}

void VehicleController::ConfigureWheels() {
    btRigidBody& chassis = *impl_->chassis;
    const float mass = chassis.getInvMass() > 0.0f ? 1.0f / chassis.getInvMass() : 1.0f;
    const btTransform& com = chassis.getCenterOfMassTransform();
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        btWheelInfo& info = impl_->vehicle->getWheelInfo(static_cast<int>(i));
        const WheelCollider* c = wheels[i].wheelCollider.get();
        if (!c) continue;
        info.m_chassisConnectionPointCS = com.invXform(ToBt(c->transform().position()));
        info.m_suspensionRestLength1 = std::max(c->suspensionDistance, 0.01f);
        info.m_maxSuspensionTravelCm = info.m_suspensionRestLength1 * 100.0f;
        info.m_wheelsRadius = std::max(c->radius, 0.01f);
        // Bullet scales the suspension by the chassis mass; ours is in newtons.
        info.m_suspensionStiffness = c->suspensionSpring / mass;
        info.m_wheelsDampingCompression = c->suspensionDamper / mass;
        info.m_wheelsDampingRelaxation = c->suspensionDamper / mass;
        info.m_maxSuspensionForce = mass * kGravity * 20.0f;
        const GroundMaterial* ground = i < wheelData_.size() ? impl_->GroundOf(i, wheelData_[i].groundCollider.get()) : nullptr;
        info.m_frictionSlip = kBaseTireGrip * tireFriction * (ground ? ground->grip : 1.0f);
        info.m_rollInfluence = 1.0f - Mathf::Clamp01(antiRoll);
    }
}

void VehicleController::ApplyInputs(float dt) {
    btRaycastVehicle& vehicle = *impl_->vehicle;
    const float mass = impl_->chassis->getInvMass() > 0.0f ? 1.0f / impl_->chassis->getInvMass() : 1.0f;
    const float steer = Mathf::Clamp(steerInput, -1.0f, 1.0f);
    const float throttle = Mathf::Clamp(throttleInput, -1.0f, 1.0f);
    const float brake = Mathf::Clamp01(brakeInput);
    const float handbrake = Mathf::Clamp01(handbrakeInput);
    steerAngle_ = steer * maxSteerAngle;

    const float v = speed();
    const float limit = throttle >= 0.0f ? maxSpeedForward : -maxSpeedReverse;
    const float fade = (limit != 0.0f && v / limit > 0.0f) ? Mathf::Clamp01(1.0f - v / limit) : 1.0f;
    int driven = 0, braking = 0, handbraking = 0;
    for (const VehicleWheel& w : wheels) {
        driven += w.drive ? 1 : 0;
        braking += w.brake ? 1 : 0;
        handbraking += w.handbrake ? 1 : 0;
    }
    // Bullet ignores a wheel's brake while it drives, so braking takes the drive off that wheel.
    const bool drive = std::fabs(throttle) > 1e-4f && brake <= 1e-4f && handbrake <= 1e-4f;
    // The wheels push the chassis without waking it: a bus that rested long enough to fall asleep
    // (stopped at a stop, or held against a wall) would never move again however hard it is driven.
    if (drive) impl_->chassis->activate(true);
    const float rolling = rollingResistance * mass * kGravity / std::max<std::size_t>(wheels.size(), 1);
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        const VehicleWheel& w = wheels[i];
        const int index = static_cast<int>(i);
        vehicle.setSteeringValue(w.steer ? steerAngle_ * Mathf::Deg2Rad : 0.0f, index);
        const float force = drive && w.drive ? throttle * maxDriveForce * fade / driven : 0.0f;
        vehicle.applyEngineForce(force, index);
        float brakeForce = rolling;
        if (w.brake) brakeForce += brake * maxBrakeForce / braking;
        if (w.handbrake) brakeForce += handbrake * maxBrakeForce / handbraking;
        // Bullet's brake is the largest impulse per step that stops the wheel rolling.
        vehicle.setBrake(brakeForce * dt, index);
    }
}

void VehicleController::AfterStep(float dt) {
    if (!impl_->vehicle) return;
    impl_->positionAfterStep = impl_->chassis->getCenterOfMassPosition();
    ReadWheels(dt);
    if (processContacts) TrackContacts();
    PlaceVisualWheels();
}

void VehicleController::ReadWheels(float dt) {
    const btRigidBody& chassis = *impl_->chassis;
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        const btWheelInfo& info = impl_->vehicle->getWheelInfo(static_cast<int>(i));
        WheelData& data = wheelData_[i];
        data.steer = wheels[i].steer;
        data.drive = wheels[i].drive;
        data.steerAngle = info.m_steering * Mathf::Rad2Deg;
        data.grounded = info.m_raycastInfo.m_isInContact;
        data.groundCollider = data.grounded ? impl_->raycaster->hit(i).collider : Ref<Collider>();
        const GroundMaterial* material = impl_->GroundOf(i, data.groundCollider.get());
        data.groundMaterial = material ? std::optional<SurfaceType>(material->surfaceType) : std::nullopt;
        data.angularVelocity = dt > 0.0f ? info.m_deltaRotation / dt : 0.0f;
        data.suspensionForce = data.grounded ? info.m_wheelsSuspensionForce : 0.0f;
        const float rest = info.getSuspensionRestLength();
        data.suspensionPosition = rest > 0.0f ? Mathf::Clamp01(info.m_raycastInfo.m_suspensionLength / rest) : 1.0f;
        data.position = FromBt(info.m_worldTransform.getOrigin());

        const btVector3 axle = info.m_raycastInfo.m_wheelAxleWS.normalized();
        const btVector3 forward = btVector3(0, 1, 0).cross(axle).normalized();
        const btVector3 hub = info.m_worldTransform.getOrigin() - chassis.getCenterOfMassPosition();
        const btVector3 hubVelocity = chassis.getVelocityInLocalPoint(hub);
        data.velocity = hubVelocity.dot(forward);
        if (!data.grounded) {
            data.tireSlip = Vector2::zero();
        } else {
            // Sliding along the wheel is what the friction solver could not hold (skid below 1).
            const float skid = 1.0f - Mathf::Clamp01(info.m_skidInfo);
            const float along = info.m_engineForce != 0.0f
                                    ? Mathf::Sign(info.m_engineForce) * skid * std::max(std::fabs(data.velocity), 1.f)
                                    : -skid * data.velocity;
            data.tireSlip = Vector2(hubVelocity.dot(axle), along);
        }
        data.combinedTireSlip = data.tireSlip.magnitude();
    }
}

void VehicleController::TrackContacts() {
    const btRigidBody& chassis = *impl_->chassis;
    btDispatcher& dispatcher = *bullet::World().getDispatcher();
    ContactSums sums;
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const bool first = manifold->getBody0() == &chassis;
        if (!first && manifold->getBody1() != &chassis) continue;
        const btCollisionObject* other = first ? manifold->getBody1() : manifold->getBody0();
        if (!other->hasContactResponse()) continue;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            sums.Add(chassis, impl_->velocityBeforeStep, impl_->angularVelocityBeforeStep, *other,
                     manifold->getContactPoint(p), first);
        }
    }
    const float drags = static_cast<float>(sums.drags);
    localDragPosition_ = sums.drags ? sums.dragPos / drags : Vector3::zero();
    localDragVelocity_ = sums.drags ? sums.dragVel / drags : Vector3::zero();
    isHardDrag_ = sums.drags ? sums.dragHard : true;
    if (sums.impacts == 0) return;
    const float impacts = static_cast<float>(sums.impacts);
    localImpactPosition_ = sums.impactPos / impacts;
    localImpactVelocity_ = sums.impactVel / impacts;
    isHardImpact_ = sums.impactHard;
    for (const auto& callback : onImpact) {
        if (callback) callback();
    }
}

void VehicleController::PlaceVisualWheels() {
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        Transform* visual = wheels[i].wheelTransform.get();
        if (!visual) continue;
        const btTransform& pose = impl_->vehicle->getWheelInfo(static_cast<int>(i)).m_worldTransform;
        visual->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    }
}

}  // namespace engine
