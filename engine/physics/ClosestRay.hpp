// Closest-hit ray test over the Bullet world, exact and cheap for boxes and spheres (engine modules only).
#pragma once

#include <LinearMath/btVector3.h>

class btCollisionObject;
class btCollisionWorld;

namespace engine::bullet {

/// What a ray met first.
struct RayHit {
    const btCollisionObject* object = nullptr;
    /// The part of a compound that was hit (see ColliderOf), or -1.
    int childIndex = -1;
    btScalar fraction = 1.0f;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};
};

/// Decides which objects a ray may hit (on top of the broadphase's own bounds test).
class RayFilter {
public:
    virtual ~RayFilter() = default;
    virtual bool Accepts(const btCollisionObject& object) const = 0;
};

/// The first object along from → to that the filter accepts, or false when there is none. Boxes and
/// spheres (standing alone or as parts of a compound) are intersected exactly in closed form, which is
/// both faster and more precise than Bullet's general convex cast; every other shape, and a ray that
/// starts inside a box or sphere, is left to Bullet's own ray test, so the answer is the one Bullet gives.
bool ClosestRay(btCollisionWorld& world, const btVector3& from, const btVector3& to, const RayFilter& filter,
                RayHit& hit);

}  // namespace engine::bullet
