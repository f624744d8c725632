// Collider components: collision shapes (box, sphere, capsule, mesh), trigger volumes and their world bounds.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/math/Vector.hpp"

namespace engine {

class Rigidbody;
namespace physics_detail {
struct ColliderEntry;
}

/// Base of every collider. A collider takes part in the simulation while it is enabled and its object is
/// active in the hierarchy. A solid collider blocks; a trigger only reports overlaps (OnTriggerEnter/Stay/
/// Exit, see PhysicsCallbacks). Every flag and shape value may change at any time; a change takes effect at
/// the next physics step or query.
///
/// A collider on an object without a Rigidbody in its parent chain is static. Colliders on the object of
/// a Rigidbody or on its descendants belong to that body (a compound): the nearest Rigidbody up the chain.
/// The layer used for filtering is the collider's own object's layer.
class Collider : public Component {
public:
    /// The shape family, for code that must tell colliders apart without a cast.
    enum class Shape { Box, Sphere, Capsule, Mesh };

    Collider();
    Collider(const Collider& other);
    ~Collider() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    /// True for a trigger volume, false for a solid shape.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool isTrigger);

    virtual Shape shape() const = 0;

    /// The Rigidbody this collider moves with: the nearest one on its object or an ancestor, or nullptr.
    Rigidbody* attachedRigidbody() const;

    /// The world-space axis-aligned box around the shape, from the current Transform. A disabled collider,
    /// or one whose object is inactive, has empty bounds (zero centre and size).
    Bounds bounds() const;

    /// Increases whenever a shape value changes; the physics world rebuilds the shape when it differs.
    std::uint32_t shapeRevision() const { return shapeRevision_; }

protected:
    void ShapeChanged() { ++shapeRevision_; }
    /// The shape's box in its object's local frame (local units, before the object's scale).
    virtual Bounds LocalBounds() const = 0;

private:
    friend struct physics_detail::ColliderEntry;
    friend class ContactTracker;
    friend class PhysicsWorld;
    bool enabled_ = true;
    bool isTrigger_ = false;
    std::uint32_t shapeRevision_ = 0;
    physics_detail::ColliderEntry* entry_ = nullptr;
};

/// A box in its object's local frame: centre and full size, both in local units.
class BoxCollider : public Collider {
public:
    Shape shape() const override { return Shape::Box; }
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& size);

protected:
    Bounds LocalBounds() const override { return {center_, size_}; }

private:
    Vector3 center_ = Vector3::zero();
    Vector3 size_ = Vector3::one();
};

/// A sphere in its object's local frame. The radius is scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    Shape shape() const override { return Shape::Sphere; }
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    Bounds LocalBounds() const override;

private:
    Vector3 center_ = Vector3::zero();
    float radius_ = 0.5f;
};

/// A capsule along one local axis (direction 0 = X, 1 = Y, 2 = Z). `height` is the full length including
/// both caps; a height below twice the radius gives a sphere.
class CapsuleCollider : public Collider {
public:
    Shape shape() const override { return Shape::Capsule; }
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    /// Asserts on a direction other than 0, 1 or 2.
    void SetDirection(int direction);

protected:
    Bounds LocalBounds() const override;

private:
    Vector3 center_ = Vector3::zero();
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

/// A triangle mesh in its object's local frame: vertices and triangles (three vertex indices each).
/// A convex mesh collides as the convex hull of its vertices. A non-convex mesh is exact on a static
/// collider; on a Rigidbody it is simulated as its convex hull, since moving bodies need convex shapes.
/// A mesh without triangles, or with an index out of range, takes no part in the simulation.
class MeshCollider : public Collider {
public:
    Shape shape() const override { return Shape::Mesh; }
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    bool convex() const { return convex_; }
    void SetConvex(bool convex);
    /// True when the triangles are a multiple of three and every index names a vertex.
    bool HasValidMesh() const;

protected:
    Bounds LocalBounds() const override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    bool convex_ = false;
};

}  // namespace engine
