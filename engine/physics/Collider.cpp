// Collider components: the logical state of a collision shape (enabled, trigger, box centre and size).
#include "engine/physics/Collider.hpp"

namespace engine {

// Defined here so that the collider family's type information lives in the physics module.
Collider::~Collider() = default;

}  // namespace engine
