// The trigger and collision hooks that components receive after each physics step.
#include "engine/physics/PhysicsCallbacks.hpp"

namespace engine {

namespace {

unsigned long long& Revision() {
    static unsigned long long revision = 1;
    return revision;
}

}  // namespace

PhysicsCallbacks::PhysicsCallbacks() { ++Revision(); }

PhysicsCallbacks::PhysicsCallbacks(const PhysicsCallbacks&) { ++Revision(); }

// Defined here so that the interface's type information lives in the physics module.
PhysicsCallbacks::~PhysicsCallbacks() { ++Revision(); }

unsigned long long PhysicsCallbacks::revision() { return Revision(); }

}  // namespace engine
