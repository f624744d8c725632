// The pose to which the crane service returns the bus.
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

struct Gate;

namespace engine {
class Transform;
}

/// Owns a scene object named "RestorePoint", created at the world origin with zero angles in the
/// active scene; the object goes with that scene.
class RestorePoint {
public:
    RestorePoint();

    /// Takes the position and Euler angles of `player`.
    void Set(const engine::Transform& player);
    /// Takes the gate's position and active angles.
    void Set(const Gate& gate);
    /// The restore point's transform, or null once its object is gone.
    engine::Transform* Get() const;

private:
    engine::Ref<engine::GameObject> object_;
};
