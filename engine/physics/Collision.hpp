// What a collision callback is told: the other collider and body, the contact points and the impact.
#pragma once

#include <vector>

#include "engine/math/Vector.hpp"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// One point where two colliders touch, with the normal pointing from the other collider towards this one.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    float separation = 0.0f;  ///< negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// A collision as seen by one participant. Valid for the callback only: do not keep its pointers.
class Collision {
public:
    /// The other collider; its Rigidbody (nullptr when static); the body's Transform, else the collider's.
    Collider* collider() const { return collider_; }
    Rigidbody* rigidbody() const { return rigidbody_; }
    Transform* transform() const;
    GameObject* gameObject() const;
    /// Velocity of the other body relative to this one at the first contact.
    Vector3 relativeVelocity() const { return relativeVelocity_; }
    /// Total impulse of the step's contact response (N·s), pointing towards this participant.
    Vector3 impulse() const { return impulse_; }
    const std::vector<ContactPoint>& contacts() const { return contacts_; }
    int contactCount() const { return static_cast<int>(contacts_.size()); }

private:
    friend class ContactTracker;
    Collider* collider_ = nullptr;
    Rigidbody* rigidbody_ = nullptr;
    Vector3 relativeVelocity_ = Vector3::zero();
    Vector3 impulse_ = Vector3::zero();
    std::vector<ContactPoint> contacts_;
};

}  // namespace engine
