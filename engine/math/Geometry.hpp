// Boxes, rectangles, rays and planes.
#pragma once

#include <cmath>
#include <optional>

#include "engine/math/Vector.hpp"

namespace engine {

/// An axis-aligned box given by its centre and size.
struct Bounds {
    Vector3 center;
    Vector3 size;

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 c, Vector3 s) : center(c), size(s) {}

    constexpr Vector3 extents() const { return size * 0.5f; }
    constexpr Vector3 min() const { return center - extents(); }
    constexpr Vector3 max() const { return center + extents(); }
    // Expects lo to be no greater than hi on each axis; swapped corners give a negative size, and
    // then Contains is false for every point.
    void SetMinMax(Vector3 lo, Vector3 hi) {
        center = (lo + hi) * 0.5f;
        size = hi - lo;
    }
    // Grows the box just enough to reach p. The starting box counts too, so begin from a box at
    // the first point, not from an unrelated one, or its old extent stays in the result.
    void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    // Two opposite corners are enough, because each axis is extended on its own.
    void Encapsulate(const Bounds& b) {
        Encapsulate(b.min());
        Encapsulate(b.max());
    }
    // Points on the faces count as inside.
    bool Contains(Vector3 p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // Boxes overlap when their ranges overlap on all three axes; boxes that only touch count as
    // intersecting.
    bool Intersects(const Bounds& o) const {
        Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
    constexpr bool operator==(const Bounds&) const = default;
};

/// A 2D rectangle from its lower-left corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // The left and lower edges are inside, the right and upper ones outside, so a point on the
    // shared edge of two adjacent rectangles belongs to just one of them.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
    constexpr bool operator==(const Rect&) const = default;
};

struct Ray {
    Vector3 origin;
    Vector3 direction;

    Ray() = default;
    // Normalising makes the distance in GetPoint and in Plane::Raycast a length in world units.
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// A plane n·p + distance = 0.
struct Plane {
    Vector3 normal = Vector3::up();
    float distance = 0.0f;

    Plane() = default;
    // The distance uses the normalised member, not the argument, which works because normal is
    // declared before distance. A normal (0, 2, 0) through (0, 3, 0) is stored as (0, 1, 0) with
    // distance -3.
    Plane(Vector3 inNormal, Vector3 point) : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, point)) {}
    // Signed: positive on the side the normal points to, negative behind it.
    float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
    /// Distance along the ray to the plane, or none when the ray is parallel to it or points away.
    std::optional<float> Raycast(const Ray& ray) const {
        float vdot = Vector3::Dot(ray.direction, normal);
        // Putting origin + t * direction into the plane equation gives t = ndot / vdot. From
        // height 5 straight down to a plane at height 3 facing up, that is -2 / -1 = 2.
        float ndot = -Vector3::Dot(ray.origin, normal) - distance;
        if (std::fabs(vdot) < 1e-6f) return std::nullopt;
        float enter = ndot / vdot;
        // A ray that starts exactly on the plane gives 0 and so counts as no hit.
        if (enter <= 0.0f) return std::nullopt;
        return enter;
    }
};

}  // namespace engine
