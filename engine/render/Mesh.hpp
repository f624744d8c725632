// Triangle meshes: vertex streams, sub-meshes, bounds, and the simple shapes content builds from.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/math/Vector.hpp"
#include "engine/render/RenderResource.hpp"

namespace engine {

/// Streams other than vertices are optional: empty, or one entry per vertex. Each sub-mesh is a list of
/// triangle indices and is drawn with the renderer's material of the same index.
class Mesh : public RenderResource {
public:
    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Vector2>& uv2() const { return uv2_; }
    const std::vector<Color>& colors() const { return colors_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    /// Refused with an error (false) when the triangles still point past the new vertex count; set the
    /// triangles first, or Clear, to shrink a mesh.
    bool SetVertices(std::vector<Vector3> v);
    void SetNormals(std::vector<Vector3> n);
    void SetUVs(int channel, std::vector<Vector2> uv);
    void SetColors(std::vector<Color> c);

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void SetSubMeshCount(int count);
    /// Indices of one sub-mesh; an index outside the vertices is refused with an error and changes
    /// nothing (false).
    bool SetTriangles(std::vector<int> triangles, int subMesh = 0);
    const std::vector<int>& GetTriangles(int subMesh = 0) const;
    /// Every sub-mesh's indices, in order.
    std::vector<int> triangles() const;

    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& b) { bounds_ = b; }
    void RecalculateBounds();
    void RecalculateNormals();
    void Clear();

    /// An axis-aligned box centred on the origin (24 vertices, one normal per face).
    static std::shared_ptr<Mesh> Box(Vector3 size = Vector3::one());
    /// A flat grid on the xz plane, facing up, `size` wide and deep.
    static std::shared_ptr<Mesh> Plane(Vector2 size = {10, 10}, int divisions = 1);
    /// A vertical cylinder centred on the origin, capped at both ends.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 16);
    /// A unit square on the xy plane facing -z (towards a camera that looks down +z).
    static std::shared_ptr<Mesh> Quad(Vector2 size = Vector2::one());

private:
    bool StreamFits(std::size_t size) const;

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Vector2> uv2_;
    std::vector<Color> colors_;
    std::vector<std::vector<int>> subMeshes_{1};
    Bounds bounds_;
};

}  // namespace engine
