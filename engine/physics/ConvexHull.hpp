// The convex hull of a point set as outward-facing triangles, computed by Bullet's exact hull builder.
#pragma once

#include <vector>

#include "engine/math/Vector.hpp"

namespace engine {

/// One hull face: corners counter-clockwise seen from outside and the outward unit normal.
struct HullTriangle {
    Vector3 a;
    Vector3 b;
    Vector3 c;
    Vector3 normal;
};

/// Bullet's builder takes no plane tolerance: a point outside a face by as little as one float step
/// (about 1e-7 of the hull's size) still becomes a corner. It places its corners up to about 1e-4 of
/// the hull's size away from the points they stand for, so each corner is put back on its input
/// point. Each polygon face is returned fanned into triangles. Fewer than four points that span a
/// volume give a flat hull (both sides of the polygon) or nothing.
std::vector<HullTriangle> ConvexHull(const std::vector<Vector3>& points);

}  // namespace engine
