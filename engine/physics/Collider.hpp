// Collider components: the logical state of a collision shape (enabled, trigger, box centre and size).
#pragma once

#include "engine/core/Component.hpp"
#include "engine/math/Vector.hpp"

namespace engine {

/// Base of every collider. A collider takes part in collisions while it is enabled and its object is
/// active; a trigger reports overlaps instead of blocking. Both flags may change at any time, and a
/// change takes effect at the next physics step.
class Collider : public Component {
public:
    ~Collider() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    /// True for a trigger volume, false for a solid shape.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool isTrigger) { isTrigger_ = isTrigger; }

private:
    bool enabled_ = true;
    bool isTrigger_ = false;
};

/// An axis-aligned box in its object's local frame: centre and full size, both in local units.
class BoxCollider : public Collider {
public:
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center) { center_ = center; }

    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& size) { size_ = size; }

private:
    Vector3 center_ = Vector3::zero();
    Vector3 size_ = Vector3::one();
};

}  // namespace engine
