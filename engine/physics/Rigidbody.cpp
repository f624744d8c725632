// A simulated rigid body: mass, motion, forces and the link between its Transform and the simulation.
#include "engine/physics/Rigidbody.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {
namespace {

// Lower bound for mass_. Bullet takes a mass of zero to mean a static body, so SetMass raises 0 or
// -5 to this value and the body stays dynamic.
constexpr float kMinMass = 1e-7f;

btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

}  // namespace

// With no engine running nothing registers and entry_ stays null: setters then only store their
// values, pose calls go straight to the Transform and forces do nothing.
Rigidbody::Rigidbody() {
    if (Engine::HasCurrent()) PhysicsWorld::Current().Register(*this);
}

// A copy is a new body of its own (cloned objects): it keeps the authored values, not the motion.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      isKinematic_(other.isKinematic_),
      useGravity_(other.useGravity_),
      hasCustomCenterOfMass_(other.hasCustomCenterOfMass_),
      customCenterOfMass_(other.customCenterOfMass_),
      interpolation_(other.interpolation_) {
    // Left out of the list above, entry_ and both pending velocities start from their in-class
    // defaults, so the copy never shares the source's simulation record.
    if (Engine::HasCurrent()) PhysicsWorld::Current().Register(*this);
}

// TryCurrent rather than Current, because Current would make a new world during teardown just to
// unregister from it.
Rigidbody::~Rigidbody() {
    if (entry_) {
        if (PhysicsWorld* world = PhysicsWorld::TryCurrent()) world->Unregister(*this);
    }
}

// Builds the body on demand, so a force added right after construction isn't lost. Callers may use
// entry->body unchecked once the result is non-null. Plain getters such as velocity() test
// entry_->body themselves and so don't trigger a build.
physics_detail::BodyEntry* Rigidbody::Entry() const {
    if (!entry_) return nullptr;
    PhysicsWorld* world = PhysicsWorld::TryCurrent();
    if (!world) return nullptr;
    auto* entry = world->EnsureBody(const_cast<Rigidbody&>(*this));
    return entry && entry->body ? entry : nullptr;
}

void Rigidbody::SetMass(float mass) {
    mass_ = std::max(mass, kMinMass);
    if (entry_ && entry_->body) PhysicsWorld::Current().RefreshBodyType(*entry_);
}

Vector3 Rigidbody::velocity() const {
    if (entry_ && entry_->body) return FromBt(entry_->body->getLinearVelocity());
    return pendingVelocity_;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    if (entry_ && entry_->body) {
        if (isKinematic_) return;
        entry_->body->setLinearVelocity(ToBt(velocity));
        entry_->body->activate(true);
        return;
    }
    // Before the body is built the value waits here, and velocity() reads it back from the same
    // field.
    pendingVelocity_ = velocity;
}

Vector3 Rigidbody::angularVelocity() const {
    if (entry_ && entry_->body) return FromBt(entry_->body->getAngularVelocity());
    return pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 radiansPerSecond) {
    if (entry_ && entry_->body) {
        if (isKinematic_) return;
        entry_->body->setAngularVelocity(ToBt(radiansPerSecond));
        entry_->body->activate(true);
        return;
    }
    pendingAngularVelocity_ = radiansPerSecond;
}

// The new flag must be stored before RefreshBodyType, which applies it to the built body. The
// velocities are zeroed on the Bullet body directly, since SetVelocity returns early while
// isKinematic_ is true.
void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    pendingVelocity_ = Vector3::zero();
    pendingAngularVelocity_ = Vector3::zero();
    if (!entry_ || !entry_->body) return;
    entry_->body->setLinearVelocity(btVector3(0, 0, 0));
    entry_->body->setAngularVelocity(btVector3(0, 0, 0));
    PhysicsWorld::Current().RefreshBodyType(*entry_);
    // The simulation takes over from wherever the Transform is now.
    entry_->poseWritten = false;
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (useGravity == useGravity_) return;
    useGravity_ = useGravity;
    if (entry_ && entry_->body) PhysicsWorld::Current().RefreshBodyType(*entry_);
}

// A custom centre is returned at once, even before the compound is rebuilt around it. The computed
// one needs a built body, so asking for it may build one; without a world the result is zero.
Vector3 Rigidbody::centerOfMass() const {
    if (hasCustomCenterOfMass_) return customCenterOfMass_;
    const auto* entry = Entry();
    return entry ? entry->centerOfMass : Vector3::zero();
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
    hasCustomCenterOfMass_ = true;
    customCenterOfMass_ = local;
    // The built body keeps its old centre until the parts are next processed. position() therefore
    // uses entry->centerOfMass, not customCenterOfMass_.
    if (entry_) entry_->partsDirty = true;
}

void Rigidbody::ResetCenterOfMass() {
    hasCustomCenterOfMass_ = false;
    if (entry_) entry_->partsDirty = true;
}

Vector3 Rigidbody::worldCenterOfMass() const { return position() + rotation() * centerOfMass(); }

// Bullet puts a body's origin at its centre of mass, so the rotated centre is subtracted to get
// the object's position. With centre (0,1,0), a body origin of (0,5,0) and a turn of 90 degrees
// about z, the rotated centre is (-1,0,0) and the object is at (1,5,0).
Vector3 Rigidbody::position() const {
    const auto* entry = entry_ && entry_->body ? entry_ : nullptr;
    if (!entry || !entry->inWorld) return transform().position();
    const btTransform& pose = entry->body->getWorldTransform();
    return FromBt(pose.getOrigin()) - rotation() * entry->centerOfMass;
}

Quaternion Rigidbody::rotation() const {
    const auto* entry = entry_ && entry_->body ? entry_ : nullptr;
    if (!entry || !entry->inWorld) return transform().rotation();
    const btQuaternion q = entry->body->getWorldTransform().getRotation();
    return {q.x(), q.y(), q.z(), q.w()};
}

// The Transform is written first because Sync copies from it to Bullet. The sync covers the whole
// world, so moving many built bodies this way costs one full pass for each call.
void Rigidbody::SetPosition(Vector3 position) {
    transform().SetPosition(position);
    if (PhysicsWorld* world = PhysicsWorld::TryCurrent(); world && entry_ && entry_->body) world->Sync();
}

void Rigidbody::SetRotation(Quaternion rotation) {
    transform().SetRotation(rotation);
    if (PhysicsWorld* world = PhysicsWorld::TryCurrent(); world && entry_ && entry_->body) world->Sync();
}

// A registered body only records the target, and a second call before the step replaces the first.
// Without an entry no step would pick the target up, so the Transform moves at once.
void Rigidbody::MovePosition(Vector3 position) {
    if (!entry_) {
        transform().SetPosition(position);
        return;
    }
    entry_->hasMovePosition = true;
    entry_->movePosition = position;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    if (!entry_) {
        transform().SetRotation(rotation);
        return;
    }
    entry_->hasMoveRotation = true;
    entry_->moveRotation = rotation;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic_) return;
    auto* entry = Entry();
    if (!entry) return;
    btRigidBody& body = *entry->body;
    switch (mode) {
        case ForceMode::Force: body.applyCentralForce(ToBt(force)); break;
        // Bullet divides by mass, so multiplying first cancels it: acceleration 3 on mass 4
        // becomes force 12, and 12 / 4 is 3 again.
        case ForceMode::Acceleration: body.applyCentralForce(ToBt(force * mass_)); break;
        case ForceMode::Impulse: body.applyCentralImpulse(ToBt(force)); break;
        case ForceMode::VelocityChange: body.setLinearVelocity(body.getLinearVelocity() + ToBt(force)); break;
    }
    // Bullet doesn't wake a sleeping body when a force or velocity is applied, so without this the
    // push would have no effect.
    body.activate(true);
}

void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) { AddForce(rotation() * localForce, mode); }

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (isKinematic_) return;
    auto* entry = Entry();
    if (!entry) return;
    btRigidBody& body = *entry->body;
    // Acceleration and velocity change are independent of the inertia: they act on the angular velocity.
    switch (mode) {
        case ForceMode::Force: body.applyTorque(ToBt(torque)); break;
        case ForceMode::Acceleration:
            // One step's worth is added directly: 10 rad/s² with a fixed step of 0.02 s adds 0.2
            // rad/s.
            body.setAngularVelocity(body.getAngularVelocity() + ToBt(torque) * Time::fixedDeltaTime());
            break;
        case ForceMode::Impulse: body.applyTorqueImpulse(ToBt(torque)); break;
        case ForceMode::VelocityChange: body.setAngularVelocity(body.getAngularVelocity() + ToBt(torque)); break;
    }
    body.activate(true);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode) {
    if (isKinematic_) return;
    auto* entry = Entry();
    if (!entry) return;
    btRigidBody& body = *entry->body;
    // Bullet expects the offset from the centre of mass in world axes, not a world point. The
    // offset crossed with the force gives the torque.
    const btVector3 arm = ToBt(worldPosition) - body.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: body.applyForce(ToBt(force), arm); break;
        case ForceMode::Acceleration: body.applyForce(ToBt(force * mass_), arm); break;
        case ForceMode::Impulse: body.applyImpulse(ToBt(force), arm); break;
        // Scaling by mass makes only the linear change mass-independent; the spin still depends on
        // the inertia.
        case ForceMode::VelocityChange: body.applyImpulse(ToBt(force * mass_), arm); break;
    }
    body.activate(true);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    if (!entry_ || !entry_->body) return pendingVelocity_;
    const btRigidBody& body = *entry_->body;
    // Adds angular velocity crossed with the offset to the linear velocity: (1,0,0) with spin
    // (0,0,2) at offset (0,3,0) gives (-5,0,0).
    return FromBt(body.getVelocityInLocalPoint(ToBt(worldPoint) - body.getCenterOfMassPosition()));
}

void Rigidbody::WakeUp() {
    if (auto* entry = Entry()) entry->body->activate(true);
}

void Rigidbody::Sleep() {
    if (isKinematic_) return;
    auto* entry = Entry();
    if (!entry) return;
    // Motion is cleared before the state changes, so a later wake-up starts from rest rather than
    // resuming the old velocity.
    entry->body->setLinearVelocity(btVector3(0, 0, 0));
    entry->body->setAngularVelocity(btVector3(0, 0, 0));
    entry->body->setActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::IsSleeping() const {
    if (!entry_ || !entry_->body) return false;
    return entry_->body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
