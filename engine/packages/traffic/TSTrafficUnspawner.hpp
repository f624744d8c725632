// Clears traffic cars from a sphere (before the player is put down somewhere else).
#pragma once

#include <functional>

#include "engine/core/Behaviour.hpp"
#include "engine/math/Vector.hpp"

namespace engine {

class TSTrafficUnspawner : public Behaviour {
public:
    float radius = 30.0f;
    /// Layers of the car bodies looked for.
    int targetLayer = 0;

    /// Moves to `position`; every collider on `targetLayer` within `radius` whose direct parent carries a
    /// traffic AI has that parent deactivated (back into the spawner's pool); then `onFinish` runs, before
    /// this returns.
    void UnspawnCarInPerimeter(Vector3 position, const std::function<void()>& onFinish);
};

}  // namespace engine
