/*
 * Holds mesh geometry and builds simple shapes from it. Vertices and triangles guard each other:
 * SetTriangles refuses indices beyond the vertices, and SetVertices refuses an array too short for
 * the triangles already set, so vertices go in first. The other streams are stored without a
 * length check, and StreamFits tells whether a length is usable. Changes to the geometry end in
 * Touch(), and the shape builders gather plain arrays and pass them through the same setters.
 */
#include "engine/render/Mesh.hpp"

#include <cmath>
#include <string>

#include "engine/core/Log.hpp"

namespace engine {

// A stream is either absent (empty) or has one entry per vertex.
bool Mesh::StreamFits(std::size_t size) const { return size == 0 || size == vertices_.size(); }

// Everything is checked before anything is stored, so a refusal leaves the mesh as it was. To go
// to fewer vertices than the triangles use, clear or replace the triangles first.
bool Mesh::SetVertices(std::vector<Vector3> v) {
    for (const auto& s : subMeshes_) {
        for (int i : s) {
            if (static_cast<std::size_t>(i) >= v.size()) {
                Log::Error("Mesh '" + name + "': " + std::to_string(v.size()) +
                           " vertices are too few for its triangles (index " + std::to_string(i) + ")");
                return false;
            }
        }
    }
    vertices_ = std::move(v);
    // Bounds follow the vertices here; normals do not, and need their own call.
    RecalculateBounds();
    Touch();
    return true;
}

void Mesh::SetNormals(std::vector<Vector3> n) {
    normals_ = std::move(n);
    Touch();
}

// Channel 1 is the second set; any other number writes the first.
void Mesh::SetUVs(int channel, std::vector<Vector2> uv) {
    (channel == 1 ? uv2_ : uv_) = std::move(uv);
    Touch();
}

void Mesh::SetColors(std::vector<Color> c) {
    colors_ = std::move(c);
    Touch();
}

// Keeps at least one sub-mesh. Growing adds empty ones; shrinking drops the triangles of those cut
// off.
void Mesh::SetSubMeshCount(int count) {
    subMeshes_.resize(static_cast<std::size_t>(count < 1 ? 1 : count));
    Touch();
}

// Replaces the sub-mesh's whole list, and only after all checks pass. An empty list is accepted
// and empties the sub-mesh.
bool Mesh::SetTriangles(std::vector<int> triangles, int subMesh) {
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        Log::Error("Mesh '" + name + "': sub-mesh " + std::to_string(subMesh) + " out of range");
        return false;
    }
    if (triangles.size() % 3 != 0) {
        Log::Error("Mesh '" + name + "': index count is not a multiple of 3");
        return false;
    }
    for (int i : triangles) {
        if (i < 0 || i >= vertexCount()) {
            Log::Error("Mesh '" + name + "': triangle index " + std::to_string(i) + " out of bounds");
            return false;
        }
    }
    subMeshes_[static_cast<std::size_t>(subMesh)] = std::move(triangles);
    Touch();
    return true;
}

// Out of range answers a shared empty list, so the returned reference is valid either way.
const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
    static const std::vector<int> none;
    if (subMesh < 0 || subMesh >= subMeshCount()) return none;
    return subMeshes_[static_cast<std::size_t>(subMesh)];
}

// Joins the sub-meshes in order into a new vector; where one ends and the next begins is lost.
std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (const auto& s : subMeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from the first vertex rather than zero keeps the origin out of the box: x values 5
    // and 7 give 5..7, not 0..7.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

// Gives each vertex the averaged direction of the triangles that use it. Vertices at the same
// place but with different indices are not merged, so edges built from separate vertices stay
// sharp.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size(), Vector3::zero());
    for (const auto& s : subMeshes_) {
        // Written as i + 2 < size because size - 2 would wrap around for an empty list.
        for (std::size_t i = 0; i + 2 < s.size(); i += 3) {
            const auto a = static_cast<std::size_t>(s[i]), b = static_cast<std::size_t>(s[i + 1]),
                       c = static_cast<std::size_t>(s[i + 2]);
            // The cross product's length is twice the triangle's area and is not normalized yet,
            // so large triangles weigh more in the sum. Its direction depends on the index order.
            const Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            n[a] += face;
            n[b] += face;
            n[c] += face;
        }
    }
    for (Vector3& v : n) v = v.normalized();
    normals_ = std::move(n);
    Touch();
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    uv2_.clear();
    colors_.clear();
    // One empty sub-mesh remains, so SetTriangles can fill sub-mesh 0 right after a Clear().
    subMeshes_.assign(1, {});
    bounds_ = Bounds();
    Touch();
}

namespace {

/// Appends one quad (a, b, c, d counter-clockwise seen from the front) with a flat normal.
void AddQuad(std::vector<Vector3>& v, std::vector<Vector3>& n, std::vector<Vector2>& uv, std::vector<int>& t,
             Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
    // Must be read before the vertices are added. With 4 vertices already there, the quad's
    // triangles are 4, 5, 6 and 4, 6, 7, sharing the diagonal from a to c.
    const int base = static_cast<int>(v.size());
    v.insert(v.end(), {a, b, c, d});
    n.insert(n.end(), {normal, normal, normal, normal});
    uv.insert(uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Vertices are set before triangles, because SetTriangles checks its indices against them.
std::shared_ptr<Mesh> Build(const char* name, std::vector<Vector3> v, std::vector<Vector3> n, std::vector<Vector2> uv,
                            std::vector<int> t) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->SetUVs(0, std::move(uv));
    mesh->SetTriangles(std::move(t));
    return mesh;
}

}  // namespace

// Each face has its own four vertices, 24 in all, so that corners can carry a different normal per
// face.
std::shared_ptr<Mesh> Mesh::Box(Vector3 size) {
    const Vector3 e = size * 0.5f;
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> t;
    // Picks a corner by signs: for size (2, 4, 6), p(1, -1, 1) is (1, -2, 3).
    auto p = [&](float sx, float sy, float sz) { return Vector3{sx * e.x, sy * e.y, sz * e.z}; };
    AddQuad(v, n, uv, t, p(1, -1, -1), p(1, -1, 1), p(1, 1, 1), p(1, 1, -1), Vector3::right());
    AddQuad(v, n, uv, t, p(-1, -1, 1), p(-1, -1, -1), p(-1, 1, -1), p(-1, 1, 1), Vector3::left());
    AddQuad(v, n, uv, t, p(-1, 1, -1), p(1, 1, -1), p(1, 1, 1), p(-1, 1, 1), Vector3::up());
    AddQuad(v, n, uv, t, p(-1, -1, 1), p(1, -1, 1), p(1, -1, -1), p(-1, -1, -1), Vector3::down());
    AddQuad(v, n, uv, t, p(1, -1, 1), p(-1, -1, 1), p(-1, 1, 1), p(1, 1, 1), Vector3::forward());
    AddQuad(v, n, uv, t, p(-1, -1, -1), p(1, -1, -1), p(1, 1, -1), p(-1, 1, -1), Vector3::back());
    return Build("Box", std::move(v), std::move(n), std::move(uv), std::move(t));
}

// A grid in the xz plane centred on the origin; size.y runs along z. d cells per side need d + 1
// vertices per side, so 2 divisions make 9 vertices and 8 triangles.
std::shared_ptr<Mesh> Mesh::Plane(Vector2 size, int divisions) {
    const int d = divisions < 1 ? 1 : divisions;
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> t;
    for (int z = 0; z <= d; ++z) {
        for (int x = 0; x <= d; ++x) {
            const float fx = static_cast<float>(x) / static_cast<float>(d), fz = static_cast<float>(z) / static_cast<float>(d);
            v.push_back({(fx - 0.5f) * size.x, 0, (fz - 0.5f) * size.y});
            n.push_back(Vector3::up());
            uv.push_back({fx, fz});
        }
    }
    for (int z = 0; z < d; ++z) {
        for (int x = 0; x < d; ++x) {
            // The cell's first corner; i + d + 1 is the vertex one row further along z. With d =
            // 2, the cell z = 1, x = 0 has i = 3 and gives triangles 3, 6, 4 and 4, 6, 7.
            const int i = z * (d + 1) + x;
            t.insert(t.end(), {i, i + d + 1, i + 1, i + 1, i + d + 1, i + d + 2});
        }
    }
    return Build("Plane", std::move(v), std::move(n), std::move(uv), std::move(t));
}

// Each segment adds a flat side quad and one triangle for each cap, 10 vertices in all, none
// shared with its neighbours. Fewer than 3 segments would enclose nothing, so 3 is the least.
std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    const int s = segments < 3 ? 3 : segments;
    const float h = height * 0.5f;
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> t;
    for (int i = 0; i < s; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(s);
        const float a1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(s);
        const Vector3 p0{std::cos(a0) * radius, 0, std::sin(a0) * radius};
        const Vector3 p1{std::cos(a1) * radius, 0, std::sin(a1) * radius};
        // The middle of the chord, made unit length, points straight out of the flat side. With 4
        // segments the first is (0.7071, 0, 0.7071).
        const Vector3 mid = ((p0 + p1) * 0.5f).normalized();
        AddQuad(v, n, uv, t, p1 + Vector3{0, -h, 0}, p0 + Vector3{0, -h, 0}, p0 + Vector3{0, h, 0},
                p1 + Vector3{0, h, 0}, mid);
        for (float y : {h, -h}) {
            const int base = static_cast<int>(v.size());
            const Vector3 up = y > 0 ? Vector3::up() : Vector3::down();
            v.insert(v.end(), {Vector3{0, y, 0}, p0 + Vector3{0, y, 0}, p1 + Vector3{0, y, 0}});
            n.insert(n.end(), {up, up, up});
            uv.insert(uv.end(), {{0.5f, 0.5f}, {0, 0}, {1, 0}});
            // The caps face opposite ways, so their index orders are opposite too.
            if (y > 0) t.insert(t.end(), {base, base + 2, base + 1});
            else t.insert(t.end(), {base, base + 1, base + 2});
        }
    }
    return Build("Cylinder", std::move(v), std::move(n), std::move(uv), std::move(t));
}

// Lies in the plane z = 0, centred on the origin: size (2, 1) spans -1..1 by -0.5..0.5.
std::shared_ptr<Mesh> Mesh::Quad(Vector2 size) {
    const float x = size.x * 0.5f, y = size.y * 0.5f;
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> t;
    AddQuad(v, n, uv, t, {-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}, Vector3::back());
    return Build("Quad", std::move(v), std::move(n), std::move(uv), std::move(t));
}

}  // namespace engine
