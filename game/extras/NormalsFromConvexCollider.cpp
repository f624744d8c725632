// A developer tool that rewrites a tree's or grass's normals and vertex colours for vegetation shading.
#include "game/extras/NormalsFromConvexCollider.hpp"

#include <algorithm>
#include <memory>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/ConvexHull.hpp"
#include "engine/render/Gizmos.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"

namespace {
using engine::Vector3;

// Null when the object has no mesh filter or the filter has no mesh; the callers check for it.
engine::Mesh* SharedMesh(const engine::Behaviour& tool) {
    const auto* filter = tool.GetComponent<engine::MeshFilter>();
    return filter != nullptr ? filter->sharedMesh.get() : nullptr;
}

/// Red a random value, green the height over the highest vertex; blue and alpha kept (white without
/// colours). Vertices all at or below 0 get a green of 0.
void WriteColors(engine::Mesh& mesh) {
    const std::vector<Vector3>& vertices = mesh.vertices();
    float top = 0.0f;
    for (const Vector3& v : vertices) top = std::max(top, v.y);
    std::vector<engine::Color> colors = mesh.colors();
    colors.resize(vertices.size(), engine::Color::white());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        colors[i].r = engine::Random::value();
        // With the highest vertex at 8, a vertex at height 2 gets 0.25.
        colors[i].g = top > 0.0f ? vertices[i].y / top : 0.0f;
    }
    mesh.SetColors(std::move(colors));
}
}  // namespace

void NormalsFromConvexCollider::Update() {
    if (executeTree) {
        // Cleared before the work, so a run that returns early is not tried again in the next
        // frame. With several switches set, grass blends the normals the tree run wrote, and the
        // white of RemoveColors wins because it comes last.
        executeTree = false;
        ExecuteTree();
    }
    if (executeGrass) {
        executeGrass = false;
        ExecuteGrass();
    }
    if (removeColors) {
        removeColors = false;
        RemoveColors();
    }
}

// World up in the object's own space, where mesh normals are stored, so a tilted object still
// leans its normals towards the sky.
Vector3 NormalsFromConvexCollider::LocalUp() const { return transform().InverseTransformDirection(Vector3::up()); }

void NormalsFromConvexCollider::ExecuteTree() {
    engine::Mesh* mesh = SharedMesh(*this);
    // Checked before GetTriangles uses the id; the default of 1 needs a mesh with at least two
    // submeshes.
    if (mesh == nullptr || materialId < 0 || materialId >= mesh->subMeshCount()) {
        engine::Log::Error("NormalsFromConvexCollider: the mesh has no submesh " + std::to_string(materialId));
        return;
    }
    const std::vector<Vector3>& vertices = mesh->vertices();
    std::vector<bool> marked(vertices.size(), false);
    // Triangles share vertices, so marking them first puts each crown vertex into `used` just
    // once.
    for (int index : mesh->GetTriangles(materialId)) marked[static_cast<std::size_t>(index)] = true;
    std::vector<UsedVertex> used;
    std::vector<Vector3> positions;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        if (!marked[i]) continue;
        used.push_back({vertices[i], static_cast<int>(i)});
        positions.push_back(vertices[i]);
    }
    Hull hull;
    for (const engine::HullTriangle& face : engine::ConvexHull(positions)) {
        // Moves every hull face out by half a unit. A vertex lying on the hull would otherwise be
        // its own closest point and have no outward direction.
        const Vector3 out = face.normal.normalized() * 0.5f;
        hull.triangles.push_back({face.a + out, face.b + out, face.c + out, face.normal});
    }
    const Vector3 up = LocalUp();
    std::vector<Vector3> normals = mesh->normals();
    // Vertices outside the crown keep their normals; up only fills in where the mesh had none.
    normals.resize(vertices.size(), Vector3::up());
    for (const UsedVertex& v : used) {
        const Vector3 c = hull.Closest(v.pos);
        // Up and the outward direction weigh the same: with up (0,1,0) and outside at (1,0,0) the
        // normal is about (0.71,0.71,0), a lean of 45 degrees.
        normals[static_cast<std::size_t>(v.index)] = (up + (c - v.pos).normalized()).normalized();
    }
    mesh->SetNormals(std::move(normals));
    WriteColors(*mesh);
}

void NormalsFromConvexCollider::ExecuteGrass() {
    engine::Mesh* mesh = SharedMesh(*this);
    if (mesh == nullptr) return;
    // The blend below needs one old normal per vertex, so a missing or incomplete set is computed
    // first.
    if (mesh->normals().size() != mesh->vertices().size()) mesh->RecalculateNormals();
    const Vector3 up = LocalUp();
    std::vector<Vector3> normals = mesh->normals();
    // A sideways normal (1,0,0) with up (0,1,0) becomes (0.3,0.7,0), about 0.76 long. The result
    // is stored in the shared mesh, so each further run leans it more.
    for (Vector3& n : normals) n = up * 0.7f + n * 0.3f;
    mesh->SetNormals(std::move(normals));
    WriteColors(*mesh);
}

void NormalsFromConvexCollider::RemoveColors() {
    engine::Mesh* mesh = SharedMesh(*this);
    // A mesh without colours stays without them instead of gaining a white list.
    if (mesh == nullptr || mesh->colors().empty()) return;
    mesh->SetColors(std::vector<engine::Color>(mesh->colors().size(), engine::Color::white()));
}

Vector3 NormalsFromConvexCollider::Hull::Closest(Vector3 pos) {
    Vector3 best = pos;
    float bestDistance = 0.0f;
    bool found = false;
    for (const Triangle& t : triangles) {
        const Vector3 p = t.ClosestPoint(pos);
        const float d = (p - pos).sqrMagnitude();
        // Squared distances order the same as real ones and need no root. The strict comparison
        // keeps the first of equal triangles.
        if (!found || d < bestDistance) {
            found = true;
            best = p;
            bestDistance = d;
            closestNormal = t.n;
        }
    }
    return best;
}

void NormalsFromConvexCollider::Hull::DrawGizmos() const {
    for (const Triangle& t : triangles) {
        engine::Gizmos::DrawLine(t.va, t.vb);
        engine::Gizmos::DrawLine(t.vb, t.vc);
        engine::Gizmos::DrawLine(t.vc, t.va);
    }
}

// The point-triangle distance by the regions of the plane around the triangle (Eberly): the
// unconstrained nearest point (s, t) is classified and clamped onto the nearest edge or corner.
Vector3 NormalsFromConvexCollider::Hull::Triangle::ClosestPoint(Vector3 p) const {
    const Vector3 e0 = vb - va;
    const Vector3 e1 = vc - va;
    const Vector3 dv = va - p;
    // The squared distance from p to va + s*e0 + t*e1 is a quadratic in s and t; a to e are its
    // coefficients. The triangle is the part where s and t are at least 0 and s + t is at most 1.
    const float a = HulUtils::Dot(e0, e0);
    const float b = HulUtils::Dot(e0, e1);
    const float c = HulUtils::Dot(e1, e1);
    const float d = HulUtils::Dot(e0, dv);
    const float e = HulUtils::Dot(e1, dv);
    // Rounding can push this just below 0 for a very thin triangle. s and t below are still
    // multiplied by det, so the region tests need no division and compare s + t with det instead
    // of 1.
    const float det = std::max(a * c - b * b, 0.0f);
    float s = b * e - c * d;
    float t = b * d - a * e;
    const auto clamp01 = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    if (s + t <= det) {
        if (s < 0.0f) {
            if (t < 0.0f) {  // region 4
                // p lies beyond the corner va. A negative d means that moving from va along e0
                // comes nearer, so that edge is used; otherwise the edge along e1 is.
                if (d < 0.0f) {
                    t = 0.0f;
                    s = -d >= a ? 1.0f : -d / a;
                } else {
                    s = 0.0f;
                    t = e >= 0.0f ? 0.0f : (-e >= c ? 1.0f : -e / c);
                }
            } else {  // region 3
                s = 0.0f;
                t = e >= 0.0f ? 0.0f : (-e >= c ? 1.0f : -e / c);
            }
        } else if (t < 0.0f) {  // region 5
            t = 0.0f;
            // Nearest point on the edge va-vb. Testing -d >= a before dividing also covers an edge
            // of length 0.
            s = d >= 0.0f ? 0.0f : (-d >= a ? 1.0f : -d / a);
        } else if (det > 0.0f) {  // region 0: inside
            // For va (0,0,0), vb (2,0,0), vc (0,2,0) and p (0.5,0.5,3), det is 16 and s and t are
            // 4; dividing gives 0.25 each and the point (0.5,0.5,0).
            s /= det;
            t /= det;
        } else {
            // A triangle without area has det 0; va is taken rather than dividing 0 by 0.
            s = 0.0f;
            t = 0.0f;
        }
    } else if (s < 0.0f) {  // region 2
        const float tmp0 = b + d;
        const float tmp1 = c + e;
        // Beyond the corner vc: either the edge vb-vc, where s + t is 1, or the edge va-vc can
        // hold the nearest point, and this comparison picks one.
        if (tmp1 > tmp0) {
            const float numer = tmp1 - tmp0;
            const float denom = a - 2.0f * b + c;
            s = numer >= denom ? 1.0f : numer / denom;
            t = 1.0f - s;
        } else {
            s = 0.0f;
            t = tmp1 <= 0.0f ? 1.0f : (e >= 0.0f ? 0.0f : -e / c);
        }
    } else if (t < 0.0f) {  // region 6
        const float tmp0 = b + e;
        const float tmp1 = a + d;
        // The mirror case beyond vb, with the roles of s and t exchanged.
        if (tmp1 > tmp0) {
            const float numer = tmp1 - tmp0;
            const float denom = a - 2.0f * b + c;
            t = numer >= denom ? 1.0f : numer / denom;
            s = 1.0f - t;
        } else {
            t = 0.0f;
            s = tmp1 <= 0.0f ? 1.0f : (d >= 0.0f ? 0.0f : -d / a);
        }
    } else {  // region 1
        // Beyond the edge vb-vc. With the triangle from region 0 and p (2,2,0), numer is 4 and
        // denom 8, so s and t are 0.5 and the point is (1,1,0).
        const float numer = c + e - b - d;
        if (numer <= 0.0f) {
            s = 0.0f;
        } else {
            const float denom = a - 2.0f * b + c;
            s = numer >= denom ? 1.0f : numer / denom;
        }
        t = 1.0f - s;
    }
    // Takes off what rounding may leave outside 0..1.
    s = clamp01(s);
    t = clamp01(t);
    return va + e0 * s + e1 * t;
}
