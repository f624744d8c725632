// Builds the Bullet collision shape of a collider, with its scale baked in.
#include "engine/physics/ColliderShapes.hpp"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"

namespace engine {
namespace {

// Turns a collider's local values and its object's scale into a Bullet shape plus a volume for the
// centre of mass. Build rejects unusable meshes, then hands over to one builder per shape family.
// The shapes are centred on their own origin, so the collider's centre is applied separately by
// WorldPose; a caller needs both to place a shape. Sizes of boxes, spheres and capsules use
// absolute scale, while mesh points and centres keep its sign and so are mirrored by a negative
// one.
constexpr float kMinExtent = 1e-4f;
constexpr float kDefaultMargin = 0.04f;

Vector3 Scaled(Vector3 v, Vector3 s) { return {v.x * s.x, v.y * s.y, v.z * s.z}; }
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxComponent(Vector3 v) { return std::max(v.x, std::max(v.y, v.z)); }

Vector3 CenterOf(const Collider& c) {
    switch (c.shape()) {
        case Collider::Shape::Box: return static_cast<const BoxCollider&>(c).center();
        case Collider::Shape::Sphere: return static_cast<const SphereCollider&>(c).center();
        case Collider::Shape::Capsule: return static_cast<const CapsuleCollider&>(c).center();
        // A mesh has no centre value; any offset is already in its vertices.
        case Collider::Shape::Mesh: return Vector3::zero();
    }
    return Vector3::zero();
}

ColliderShapes::Built BuildBox(const BoxCollider& box, Vector3 scale) {
    Vector3 half = Abs(Scaled(box.size(), scale)) * 0.5f;
    // Keeps a flat or zero-sized box from degenerating: size (2, 1, 0) at scale 1 gives half
    // extents (1, 0.5, 0.0001).
    half = Vector3::Max(half, Vector3(kMinExtent, kMinExtent, kMinExtent));
    auto* shape = new btBoxShape(btVector3(half.x, half.y, half.z));
    // Bullet keeps the margin inside the box; a thin box needs a thinner margin to keep its size.
    const float smallest = std::min(half.x, std::min(half.y, half.z));
    shape->setMargin(std::min(kDefaultMargin, smallest * 0.5f));
    return {shape, nullptr, 8.0 * half.x * half.y * half.z};
}

ColliderShapes::Built BuildSphere(const SphereCollider& sphere, Vector3 scale) {
    // Same largest-axis rule as SphereCollider::LocalBounds: radius 0.5 under scale (1, -3, 2)
    // gives 1.5.
    const float r = std::max(kMinExtent, std::fabs(sphere.radius()) * MaxComponent(Abs(scale)));
    return {new btSphereShape(r), nullptr, 4.0 / 3.0 * std::numbers::pi * r * r * r};
}

ColliderShapes::Built BuildCapsule(const CapsuleCollider& capsule, Vector3 scale) {
    const Vector3 s = Abs(scale);
    const int axis = capsule.direction();
    const float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
    const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    const float r = std::max(kMinExtent, std::fabs(capsule.radius()) * across);
    // Bullet takes the distance between the cap centres, not the full height. Along Y, height 2
    // and radius 0.5 give 1 at scale 1; scale (3, 1, 1) makes the radius 1.5, and the length is
    // clamped to 0, which leaves a sphere.
    const float cylinder = std::max(0.0f, std::fabs(capsule.height()) * along - 2.0f * r);
    btCollisionShape* shape = nullptr;
    if (axis == 0) shape = new btCapsuleShapeX(r, cylinder);
    else if (axis == 2) shape = new btCapsuleShapeZ(r, cylinder);
    else shape = new btCapsuleShape(r, cylinder);
    const double volume = std::numbers::pi * r * r * (cylinder + 4.0 / 3.0 * r);
    return {shape, nullptr, volume};
}

ColliderShapes::Built BuildMesh(const MeshCollider& mesh, Vector3 scale, bool asHull) {
    // Starts inverted, so the first point sets both ends.
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 hi = -lo;
    std::vector<btVector3> points;
    points.reserve(mesh.vertices().size());
    for (const Vector3& v : mesh.vertices()) {
        const Vector3 p = Scaled(v, scale);
        points.emplace_back(p.x, p.y, p.z);
        lo.setMin(points.back());
        hi.setMax(points.back());
    }
    const btVector3 extent = hi - lo;
    // This is the volume of the bounding box, an estimate for the mesh. The floor keeps a flat
    // mesh, whose product is 0, from having no volume.
    const double volume = std::max(1e-9, double(extent.x()) * extent.y() * extent.z());
    if (mesh.convex() || asHull) {
        auto* hull = new btConvexHullShape();
        // Passing false puts off the bounds update, so it runs once below instead of for every
        // point.
        for (const btVector3& p : points) hull->addPoint(p, false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        return {hull, nullptr, volume};
    }
    // Bullet's mesh shape refers to this data rather than copying it, so it is returned too and
    // must outlive the shape. The triangles go in first because the constructor builds its tree
    // from them.
    auto* triangles = new btTriangleMesh();
    const auto& idx = mesh.triangles();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        triangles->addTriangle(points[idx[i]], points[idx[i + 1]], points[idx[i + 2]], true);
    }
    return {new btBvhTriangleMeshShape(triangles, true), triangles, volume};
}

}  // namespace

bool ColliderShapes::Usable(const Collider& collider) {
    if (collider.shape() != Collider::Shape::Mesh) return true;
    return static_cast<const MeshCollider&>(collider).HasValidMesh();
}

ColliderShapes::Built ColliderShapes::Build(const Collider& collider, Vector3 scale, bool asHull) {
    // BuildMesh indexes its points unchecked, so this test must come first; an unusable mesh
    // yields a null shape.
    if (!Usable(collider)) return {};
    switch (collider.shape()) {
        case Collider::Shape::Box: return BuildBox(static_cast<const BoxCollider&>(collider), scale);
        case Collider::Shape::Sphere: return BuildSphere(static_cast<const SphereCollider&>(collider), scale);
        case Collider::Shape::Capsule: return BuildCapsule(static_cast<const CapsuleCollider&>(collider), scale);
        case Collider::Shape::Mesh: return BuildMesh(static_cast<const MeshCollider&>(collider), scale, asHull);
    }
    return {};
}

void ColliderShapes::WorldPose(const Collider& collider, Vector3& position, Quaternion& rotation) {
    const Transform& t = collider.transform();
    rotation = t.rotation();
    // The centre is scaled before it is rotated: centre (0, 1, 0) under scale (1, 2, 1) with no
    // rotation moves the origin up by 2.
    position = t.position() + rotation * Scaled(CenterOf(collider), t.lossyScale());
}

}  // namespace engine
