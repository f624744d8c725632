// The convex hull of a point set as outward-facing triangles, computed by Bullet's exact hull builder.
#include "engine/physics/ConvexHull.hpp"

#include <LinearMath/btConvexHullComputer.h>

namespace engine {

namespace {
/// The input point nearest to a corner of Bullet's hull. Bullet places its corners up to about 1e-4
/// of the hull's size away from the points they stand for; every corner of a hull is one of its points.
Vector3 InputPoint(const btVector3& corner, const std::vector<Vector3>& points) {
    const Vector3 c{static_cast<float>(corner.x()), static_cast<float>(corner.y()), static_cast<float>(corner.z())};
    Vector3 best = c;
    float nearest = -1.0f;
    for (const Vector3& p : points) {
        const float d = (p - c).sqrMagnitude();
        if (nearest < 0.0f || d < nearest) {
            nearest = d;
            best = p;
        }
    }
    return best;
}
}  // namespace

std::vector<HullTriangle> ConvexHull(const std::vector<Vector3>& points) {
    std::vector<HullTriangle> triangles;
    if (points.empty()) return triangles;
    btConvexHullComputer hull;
    // No shrinking: the faces lie on the input points.
    hull.compute(&points[0].x, static_cast<int>(sizeof(Vector3)), static_cast<int>(points.size()), 0.0f, 0.0f);
    std::vector<Vector3> corners;
    corners.reserve(static_cast<std::size_t>(hull.vertices.size()));
    for (int v = 0; v < hull.vertices.size(); ++v) corners.push_back(InputPoint(hull.vertices[v], points));
    for (int f = 0; f < hull.faces.size(); ++f) {
        const btConvexHullComputer::Edge* start = &hull.edges[hull.faces[f]];
        std::vector<Vector3> polygon;
        const btConvexHullComputer::Edge* edge = start;
        do {
            polygon.push_back(corners[static_cast<std::size_t>(edge->getSourceVertex())]);
            edge = edge->getNextEdgeOfFace();
        } while (edge != start);
        if (polygon.size() < 3) continue;
        // Newell's normal of the whole polygon: steady even where the first corners are nearly in line.
        Vector3 normal = Vector3::zero();
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const Vector3 p = polygon[i];
            const Vector3 q = polygon[(i + 1) % polygon.size()];
            normal = normal + Vector3{(p.y - q.y) * (p.z + q.z), (p.z - q.z) * (p.x + q.x), (p.x - q.x) * (p.y + q.y)};
        }
        normal = normal.normalized();
        for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
            // Two corners that stand for one point (closer than Bullet's placement) make no triangle.
            if (polygon[0] == polygon[i] || polygon[i] == polygon[i + 1] || polygon[0] == polygon[i + 1]) continue;
            triangles.push_back({polygon[0], polygon[i], polygon[i + 1], normal});
        }
    }
    return triangles;
}

}  // namespace engine
