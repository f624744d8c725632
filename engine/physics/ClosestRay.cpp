// Closest-hit ray test over the Bullet world, exact and cheap for boxes and spheres (engine modules only).
#include "engine/physics/ClosestRay.hpp"

#include <btBulletCollisionCommon.h>

#include <cmath>

namespace engine::bullet {
namespace {

/// How a closed-form test came out: a hit (fraction and world normal), a miss, or no answer (the ray
/// starts inside the shape, where Bullet's own rules apply).
enum class Outcome { Hit, Miss, Undecided };

struct ShapeHit {
    // Position along the ray from 0 at `from` to 1 at `to`; the default is the ray's far end.
    btScalar fraction = 1.0f;
    btVector3 normal{0, 0, 0};
};

/// Slab test in the box's own frame against its full size (Bullet's box includes its margin).
Outcome RayBox(const btBoxShape& box, const btTransform& pose, const btVector3& from, const btVector3& to,
               ShapeHit& out) {
    // Moving both ends into the box's frame leaves fractions along the ray unchanged, so `enter`
    // needs no conversion back.
    const btTransform inverse = pose.inverse();
    const btVector3 a = inverse(from);
    const btVector3 d = inverse(to) - a;
    const btVector3 half = box.getHalfExtentsWithMargin();
    // The ray is within all slabs handled so far between `enter` and `exit`; each axis narrows
    // that interval.
    btScalar enter = -BT_LARGE_FLOAT;
    btScalar exit = BT_LARGE_FLOAT;
    int axis = -1;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        if (a[i] < -half[i] || a[i] > half[i]) inside = false;
        // Parallel to this pair of faces: a start outside them can never get in, and a start
        // between them puts no limit on the interval. This also avoids dividing by almost zero.
        if (std::fabs(d[i]) < SIMD_EPSILON) {
            if (a[i] < -half[i] || a[i] > half[i]) return Outcome::Miss;
            continue;
        }
        const btScalar inv = 1.0f / d[i];
        // With half size 1, start -3 and direction 4, the faces are crossed at 0.5 and 1, so the
        // ray enters halfway.
        btScalar t0 = (-half[i] - a[i]) * inv;
        btScalar t1 = (half[i] - a[i]) * inv;
        // A ray running in the negative direction meets the far face first.
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            // The slab entered last is the face actually struck, so its axis gives the normal.
            axis = i;
        }
        exit = std::min(exit, t1);
        if (enter > exit) return Outcome::Miss;
    }
    // A start exactly on the surface counts as inside too.
    if (inside) return Outcome::Undecided;
    // Below 0 the box lies behind the start, above 1 it lies past the end.
    if (axis < 0 || enter < 0.0f || enter > 1.0f) return Outcome::Miss;
    btVector3 local(0, 0, 0);
    // The struck face looks back against the ray.
    local[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
    out.fraction = enter;
    out.normal = pose.getBasis() * local;
    return Outcome::Hit;
}

// Solves |m + t·d| = r for the smaller t. With r = 1, m = (-3, 0, 0) and d = (4, 0, 0): a = 16, b
// = -12, c = 8, the discriminant is 16 and t = (12 - 4) / 16 = 0.5.
Outcome RaySphere(const btSphereShape& sphere, const btTransform& pose, const btVector3& from, const btVector3& to,
                  ShapeHit& out) {
    const btVector3 m = from - pose.getOrigin();
    const btVector3 d = to - from;
    const btScalar r = sphere.getRadius();
    const btScalar c = m.dot(m) - r * r;
    // The start is inside the sphere or on its surface.
    if (c <= 0.0f) return Outcome::Undecided;
    const btScalar a = d.dot(d);
    const btScalar b = m.dot(d);
    // From outside, a ray that does not head toward the centre can only get farther away. A ray of
    // almost no length is ruled out before the division by `a`.
    if (a < SIMD_EPSILON || b >= 0.0f) return Outcome::Miss;
    const btScalar disc = b * b - a * c;
    if (disc < 0.0f) return Outcome::Miss;
    const btScalar t = (-b - std::sqrt(disc)) / a;
    if (t < 0.0f || t > 1.0f) return Outcome::Miss;
    out.fraction = t;
    out.normal = (m + d * t).normalized();
    return Outcome::Hit;
}

Outcome RayConvex(const btCollisionShape& shape, const btTransform& pose, const btVector3& from, const btVector3& to,
                  ShapeHit& out) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: return RayBox(static_cast<const btBoxShape&>(shape), pose, from, to, out);
        case SPHERE_SHAPE_PROXYTYPE: return RaySphere(static_cast<const btSphereShape&>(shape), pose, from, to, out);
        // Every other shape type is left to Bullet.
        default: return Outcome::Undecided;
    }
}

/// Bullet's ray test against one object, for what the closed forms do not answer.
struct SingleObjectCallback final : btCollisionWorld::ClosestRayResultCallback {
    SingleObjectCallback(const btVector3& from, const btVector3& to, btScalar best) : ClosestRayResultCallback(from, to) {
        // Starting from the best fraction so far makes Bullet ignore anything farther along the
        // ray.
        m_closestHitFraction = best;
        // Bullet's callback leaves these unset until a hit.
        m_hitPointWorld = to;
        m_hitNormalWorld = btVector3(0, 0, 0);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& ray, bool normalInWorld) override {
        // A shape part of -1 marks the index as a compound's child; otherwise it would be a mesh
        // triangle, which is no child index.
        childIndex = ray.m_localShapeInfo && ray.m_localShapeInfo->m_shapePart == -1 ? ray.m_localShapeInfo->m_triangleIndex
                                                                                     : -1;
        return ClosestRayResultCallback::addSingleResult(ray, normalInWorld);
    }
    int childIndex = -1;
};

/// Walks the broadphase along the ray and keeps the closest accepted hit.
struct RayWalk final : btBroadphaseRayCallback {
    RayWalk(const btVector3& from, const btVector3& to, const RayFilter& filter) : from_(from), to_(to), filter_(filter) {
        btVector3 dir = to - from;
        dir.normalize();
        for (int i = 0; i < 3; ++i) {
            // An axis the ray does not move along gets a huge inverse instead of a division by
            // zero.
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        // `dir` has unit length, so this is the ray's length, the limit for the broadphase walk.
        m_lambda_max = dir.dot(to - from);
    }

    // Returns true on every path, so the walk goes on: the broadphase does not promise the closest
    // object first.
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!filter_.Accepts(*object)) return true;
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& pose = object->getWorldTransform();
        if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            // One part without an answer sends the whole compound to Bullet.
            if (TestCompound(*object, static_cast<const btCompoundShape&>(*shape), pose)) return true;
        } else {
            ShapeHit h;
            const Outcome outcome = RayConvex(*shape, pose, from_, to_, h);
            if (outcome == Outcome::Hit) Keep(object, -1, h);
            if (outcome != Outcome::Undecided) return true;
        }
        AskBullet(*object);
        return true;
    }

    /// True when every part was answered in closed form.
    bool TestCompound(const btCollisionObject& object, const btCompoundShape& compound, const btTransform& pose) {
        // Types are checked first, so no ray test is spent on a compound that Bullet must handle
        // anyway.
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            const int type = compound.getChildShape(i)->getShapeType();
            if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE) return false;
        }
        ShapeHit best;
        int bestChild = -1;
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            ShapeHit h;
            const Outcome outcome = RayConvex(*compound.getChildShape(i), pose * compound.getChildTransform(i), from_, to_, h);
            // Drops the best part found so far; nothing has been passed to Keep yet, so Bullet's
            // answer stands alone.
            if (outcome == Outcome::Undecided) return false;
            if (outcome == Outcome::Hit && (bestChild < 0 || h.fraction < best.fraction)) {
                best = h;
                bestChild = i;
            }
        }
        if (bestChild >= 0) Keep(&object, bestChild, best);
        return true;
    }

    void AskBullet(const btCollisionObject& object) {
        SingleObjectCallback cb(from_, to_, found ? hit.fraction : btScalar(1.0f));
        const btTransform fromPose(btQuaternion::getIdentity(), from_);
        const btTransform toPose(btQuaternion::getIdentity(), to_);
        btCollisionWorld::rayTestSingle(fromPose, toPose, const_cast<btCollisionObject*>(&object),
                                        object.getCollisionShape(), object.getWorldTransform(), cb);
        if (!cb.hasHit()) return;
        Keep(&object, cb.childIndex, ShapeHit{cb.m_closestHitFraction, cb.m_hitNormalWorld});
    }

    void Keep(const btCollisionObject* object, int child, const ShapeHit& h) {
        // On equal fractions the earlier hit stays.
        if (found && h.fraction >= hit.fraction) return;
        found = true;
        hit.object = object;
        hit.childIndex = child;
        hit.fraction = h.fraction;
        hit.normal = h.normal.normalized();
        hit.point.setInterpolate3(from_, to_, h.fraction);
    }

    btVector3 from_;
    btVector3 to_;
    // Held by reference, so the filter must outlive the walk, as it does inside ClosestRay.
    const RayFilter& filter_;
    bool found = false;
    RayHit hit;
};

}  // namespace

bool ClosestRay(btCollisionWorld& world, const btVector3& from, const btVector3& to, const RayFilter& filter,
                RayHit& hit) {
    RayWalk walk(from, to, filter);
    world.getBroadphase()->rayTest(from, to, walk);
    // On a miss the caller's `hit` is left untouched.
    if (!walk.found) return false;
    hit = walk.hit;
    return true;
}

}  // namespace engine::bullet
