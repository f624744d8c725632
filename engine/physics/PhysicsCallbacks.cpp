// The trigger and collision hooks that components receive after each physics step.
#include "engine/physics/PhysicsCallbacks.hpp"

namespace engine {

// Defined here so that the interface's type information lives in the physics module.
PhysicsCallbacks::~PhysicsCallbacks() = default;

}  // namespace engine
