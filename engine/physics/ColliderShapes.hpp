// Builds the Bullet collision shape of a collider, with its scale baked in.
#pragma once

#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector.hpp"

class btCollisionShape;
class btStridingMeshInterface;

namespace engine {

class Collider;

/// Shape building for the physics world. Shapes carry the object's scale in their dimensions, so a
/// change of scale needs a new shape.
class ColliderShapes {
public:
    struct Built {
        btCollisionShape* shape = nullptr;        ///< owned by the caller; nullptr for an unusable shape
        btStridingMeshInterface* mesh = nullptr;  ///< triangle data a mesh shape refers to; owned by the caller
        double volume = 0.0;                      ///< for the centre of mass
    };

    /// The shape of collider at `scale` (the object's lossy scale). asHull turns a non-convex mesh into
    /// its convex hull.
    static Built Build(const Collider& collider, Vector3 scale, bool asHull);

    /// The world pose of the shape's origin: the Transform's pose moved by the (scaled) collider centre.
    static void WorldPose(const Collider& collider, Vector3& position, Quaternion& rotation);

    /// Whether the collider has something to collide with (a mesh needs valid triangles).
    static bool Usable(const Collider& collider);
};

}  // namespace engine
