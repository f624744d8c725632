// What a collision callback is told: the other collider and body, the contact points and the impact.
#include "engine/physics/Collision.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {

Transform* Collision::transform() const {
    if (rigidbody_) return &rigidbody_->transform();
    return collider_ ? &collider_->transform() : nullptr;
}

GameObject* Collision::gameObject() const {
    Transform* t = transform();
    return t ? &t->gameObject() : nullptr;
}

}  // namespace engine
