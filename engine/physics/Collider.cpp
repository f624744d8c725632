// Collider components: collision shapes (box, sphere, capsule, mesh), trigger volumes and their world bounds.
#include "engine/physics/Collider.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {
namespace {

// Holds the shape values of the collider components and derives their bounds. Shape setters store
// the value and then bump the shape revision, which tells the physics world that its built shape
// is out of date. Construction and destruction tie each collider to the current PhysicsWorld when
// there is one. World bounds come from one shared routine that transforms the local box supplied
// by each shape's LocalBounds.
float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

}  // namespace

Collider::Collider() {
    if (Engine::HasCurrent()) PhysicsWorld::Current().Register(*this);
}

// A copy is a new collider of its own (cloned objects), so it registers afresh.
Collider::Collider(const Collider& other)
    : Component(other), enabled_(other.enabled_), isTrigger_(other.isTrigger_), shapeRevision_(other.shapeRevision_) {
    // entry_ is not copied and starts out null, so the copy never shares the source's world
    // record.
    if (Engine::HasCurrent()) PhysicsWorld::Current().Register(*this);
}

Collider::~Collider() {
    // A collider created without a current Engine may have no entry, and the world may already be
    // gone at shutdown; both cases skip the unregistering.
    if (entry_) {
        if (PhysicsWorld* world = PhysicsWorld::TryCurrent()) world->Unregister(*this);
    }
}

// Leaves the shape revision alone, since taking part or not does not alter the geometry.
void Collider::SetEnabled(bool enabled) { enabled_ = enabled; }

void Collider::SetIsTrigger(bool isTrigger) { isTrigger_ = isTrigger; }

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(true); }

Bounds Collider::bounds() const {
    if (!enabled_ || !gameObject().activeInHierarchy()) return {};
    const Bounds local = LocalBounds();
    const Vector3 lo = local.min();
    const Vector3 hi = local.max();
    const Transform& t = transform();
    // Starts from a real corner with zero size; starting from an empty box would wrongly pull the
    // world origin in.
    Bounds world(t.TransformPoint(lo), Vector3::zero());
    for (int corner = 1; corner < 8; ++corner) {
        // The bits of corner choose hi or lo for x, y and z: corner 5 (binary 101) is hi.x, lo.y,
        // hi.z. All eight are needed because a rotation can make any of them the extreme one.
        const Vector3 p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
        world.Encapsulate(t.TransformPoint(p));
    }
    return world;
}

void BoxCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
    size_ = size;
    ShapeChanged();
}

void SphereCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

// The sphere is scaled by the largest axis, so its local box is widened to match under any scale.
Bounds SphereCollider::LocalBounds() const {
    const Vector3 s = transform().lossyScale();
    const float worldRadius = std::fabs(radius_) * std::max(MaxAbs(s.x, s.y), std::fabs(s.z));
    // Dividing by each axis cancels the later transform: radius 0.5 under scale (2, 1, 4) gives
    // world radius 2 and local half sizes (1, 2, 0.5). A zero axis gets 0 to avoid dividing by
    // zero.
    const Vector3 local(s.x != 0.0f ? worldRadius / std::fabs(s.x) : 0.0f, s.y != 0.0f ? worldRadius / std::fabs(s.y) : 0.0f,
                        s.z != 0.0f ? worldRadius / std::fabs(s.z) : 0.0f);
    return {center_, local * 2.0f};
}

void CapsuleCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    assert(direction >= 0 && direction <= 2 && "CapsuleCollider: direction must be 0 (X), 1 (Y) or 2 (Z)");
    direction_ = direction;
    ShapeChanged();
}

Bounds CapsuleCollider::LocalBounds() const {
    const float r = std::fabs(radius_);
    // A height shorter than the two caps counts as a sphere: radius 0.5 with height 0.6 gives
    // length 1.
    const float length = std::max(std::fabs(height_), 2.0f * r);
    Vector3 size(2.0f * r, 2.0f * r, 2.0f * r);
    if (direction_ == 0) size.x = length;
    if (direction_ == 1) size.y = length;
    if (direction_ == 2) size.z = length;
    return {center_, size};
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    convex_ = convex;
    ShapeChanged();
}

bool MeshCollider::HasValidMesh() const {
    // The empty test is needed because zero indices would pass both the multiple-of-three test and
    // all_of.
    if (triangles_.empty() || triangles_.size() % 3 != 0) return false;
    const int count = static_cast<int>(vertices_.size());
    return std::all_of(triangles_.begin(), triangles_.end(), [count](int i) { return i >= 0 && i < count; });
}

Bounds MeshCollider::LocalBounds() const {
    if (vertices_.empty()) return {};
    // Covers every vertex, including those no triangle uses.
    Bounds b(vertices_.front(), Vector3::zero());
    for (const Vector3& v : vertices_) b.Encapsulate(v);
    return b;
}

}  // namespace engine
