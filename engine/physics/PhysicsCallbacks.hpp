// The trigger and collision hooks that components receive after each physics step.
#pragma once

namespace engine {

class Collider;
class Collision;

/// Inherit this in addition to Behaviour to receive physics events:
///
///     class Portal : public engine::Behaviour, public engine::PhysicsCallbacks {
///         void OnTriggerEnter(engine::Collider& other) override;
///     };
///
/// Events are delivered after each physics step, to the components of both participants' objects and,
/// when a collider belongs to a Rigidbody on another object, of that body's object too. A Behaviour gets
/// them only while it is enabled and its object active. Enter comes in the first step in which two
/// colliders overlap (triggers) or touch (solids), Stay in every later step, Exit in the first step in
/// which they no longer do. A pair whose participant is destroyed, disabled, deactivated or switched
/// between trigger and solid is dropped without Exit, so a re-activated collider enters again.
///
/// Trigger events need a Rigidbody (kinematic or not) on at least one side; collision events need a
/// non-kinematic Rigidbody on at least one side. The references live for the call only.
class PhysicsCallbacks {
public:
    PhysicsCallbacks();
    PhysicsCallbacks(const PhysicsCallbacks& other);
    PhysicsCallbacks& operator=(const PhysicsCallbacks&) = default;
    virtual ~PhysicsCallbacks();

    /// Changes whenever a receiver is made or destroyed, so that the physics world may keep the receivers
    /// it found for a collider until then.
    static unsigned long long revision();

    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(Collision& /*collision*/) {}
    virtual void OnCollisionStay(Collision& /*collision*/) {}
};

}  // namespace engine
