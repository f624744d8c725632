/*
 * Turns renderer components into draw items for a camera's frame. Each CollectDraws checks its
 * mesh or sprite and materials, hands shared ownership of what it uses to the collector, and
 * queues items that refer to them by raw pointer. Mesh renderers queue an existing mesh, while
 * sprites and lines build fresh geometry on each call. Materials and meshes stay shared until
 * material(), materials() or mesh() is called, which swaps in a private copy.
 */
#include "engine/render/Renderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

Renderer::Renderer(const Renderer& other)
    : Component(other),
      lightmapIndex(other.lightmapIndex),
      lightmapScaleOffset(other.lightmapScaleOffset),
      shadowCastingMode(other.shadowCastingMode),
      receiveShadows(other.receiveShadows),
      enabled_(other.enabled_),
      materials_(other.materials_),
      instanced_(other.materials_.size(), false),
      block_(other.block_) {}

// instanced_ runs parallel to materials_, so both must change size together.
void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    instanced_.assign(materials_.size(), false);
    ClearFault();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        instanced_.push_back(false);
    } else {
        materials_[0] = std::move(material);
        instanced_[0] = false;
    }
    ClearFault();
}

// Clones each slot on first access, so edits through the result do not reach other renderers using
// that material. The flag makes later calls return the same clone; null slots are skipped and stay
// unflagged.
const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        if (instanced_[i] || !materials_[i]) continue;
        auto copy = std::make_shared<Material>(*materials_[i]);
        copy->name = materials_[i]->name + " (Instance)";
        materials_[i] = std::move(copy);
        instanced_[i] = true;
    }
    return materials_;
}

std::shared_ptr<Material> Renderer::material() {
    // Instances all the slots, not just the first one returned.
    const auto& all = materials();
    return all.empty() ? nullptr : all[0];
}

Matrix4x4 Renderer::localToWorldMatrix() const {
    const Transform& t = transform();
    // The matrix is found by probing: the image of the origin is the translation, and the images
    // of the unit axes less that origin are the first three columns. If the origin lands on (5, 0,
    // 0) and right on (7, 0, 0), column 0 is (2, 0, 0).
    const Vector3 o = t.TransformPoint(Vector3::zero());
    const Vector3 axes[3] = {t.TransformPoint(Vector3::right()) - o, t.TransformPoint(Vector3::up()) - o,
                             t.TransformPoint(Vector3::forward()) - o};
    Matrix4x4 m = Matrix4x4::identity();
    for (int c = 0; c < 3; ++c) {
        m(0, c) = axes[c].x;
        m(1, c) = axes[c].y;
        m(2, c) = axes[c].z;
    }
    m(0, 3) = o.x;
    m(1, 3) = o.y;
    m(2, 3) = o.z;
    return m;
}

Bounds Renderer::bounds() const {
    const Bounds local = localBounds();
    const Matrix4x4 m = localToWorldMatrix();
    const Vector3 lo = local.min(), hi = local.max();
    Bounds world(m.MultiplyPoint3x4(lo), Vector3::zero());
    for (int i = 1; i < 8; ++i) {
        // The bits of i pick the corner: 5 is hi.x, lo.y, hi.z. All eight are needed, since under
        // rotation the transformed min and max alone need not span the box.
        world.Encapsulate(m.MultiplyPoint3x4({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z}));
    }
    return world;
}

void Renderer::ReportFault(const std::string& message) {
    // CollectDraws can meet the same fault frame after frame, so the flag limits it to one log
    // entry.
    if (faultReported_) return;
    faultReported_ = true;
    Log::Error(message + " on '" + gameObject().name() + "'; it is not drawn");
}

void Renderer::AddMeshDraws(DrawCollector& collector, const Mesh& mesh) {
    // One empty slot rejects the whole mesh, which lets the loops below dereference each material
    // and keeps size() - 1 from wrapping.
    if (materials_.empty() || std::any_of(materials_.begin(), materials_.end(), [](const auto& m) { return !m; })) {
        ReportFault("Renderer has no material");
        return;
    }
    for (const auto& m : materials_) {
        if (!m->shader()) {
            ReportFault("Material '" + m->name + "' has no shader");
            return;
        }
    }
    const Matrix4x4 model = localToWorldMatrix();
    const MaterialPropertyBlock* block = block_.isEmpty() ? nullptr : &block_;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        // Sub-meshes beyond the last material reuse it: three sub-meshes with two materials take
        // slots 0, 1 and 1.
        const std::size_t slot = std::min(static_cast<std::size_t>(s), materials_.size() - 1);
        collector.frame->items.push_back({&mesh, s, materials_[slot].get(), block, model});
    }
}

std::shared_ptr<Mesh> MeshFilter::mesh() {
    // Without a mesh nothing is flagged, so one assigned later is still copied on the next call.
    if (!instanced_ && sharedMesh) {
        auto copy = std::make_shared<Mesh>(*sharedMesh);
        copy->name = sharedMesh->name + " Instance";
        sharedMesh = std::move(copy);
        instanced_ = true;
    }
    return sharedMesh;
}

Bounds MeshRenderer::localBounds() const {
    const auto* filter = GetComponent<MeshFilter>();
    return filter && filter->sharedMesh ? filter->sharedMesh->bounds() : Bounds();
}

void MeshRenderer::CollectDraws(DrawCollector& collector) {
    const auto* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh) {
        ReportFault("MeshRenderer has no mesh");
        return;
    }
    collector.keepAlive.push_back(filter->sharedMesh);
    for (const auto& m : sharedMaterials()) collector.keepAlive.push_back(m);
    AddMeshDraws(collector, *filter->sharedMesh);
}

Bounds SpriteRenderer::localBounds() const {
    if (!sprite) return {};
    // Pixels become units: 64 pixels at 32 per unit make a box 2 wide, centred on the origin with
    // no depth.
    return {Vector3::zero(), {static_cast<float>(sprite->width()) / pixelsPerUnit,
                              static_cast<float>(sprite->height()) / pixelsPerUnit, 0}};
}

void SpriteRenderer::CollectDraws(DrawCollector& collector) {
    if (!sprite) {
        ReportFault("SpriteRenderer has no sprite texture");
        return;
    }
    if (sharedMaterials().empty()) {
        auto m = Material::FromShaderName("Sprites/Default");
        SetSharedMaterial(m);
    }
    const Bounds b = localBounds();
    auto quad = Mesh::Quad({b.size.x, b.size.y});
    // A throwaway copy takes the tint and texture, leaving the shared material unchanged. The tint
    // multiplies the material's own colour, so 0.5 over 0.5 gives 0.25.
    auto mat = std::make_shared<Material>(*sharedMaterial());
    mat->SetColor("_Color", Color{color.r * mat->color().r, color.g * mat->color().g, color.b * mat->color().b,
                                  color.a * mat->color().a});
    mat->SetMainTexture(sprite);
    const Matrix4x4 model = localToWorldMatrix();
    collector.keepAlive.push_back(quad);
    collector.keepAlive.push_back(mat);
    collector.frame->items.push_back({quad.get(), 0, mat.get(), nullptr, model});
    ClearFault();
}

// Points below the new count keep their values, and a negative count empties the line.
void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<std::size_t>(std::max(0, count))); }

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer.SetPosition index " + std::to_string(index) + " out of bounds");
        return;
    }
    positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3::zero();
    return positions_[static_cast<std::size_t>(index)];
}

Bounds LineRenderer::localBounds() const {
    if (positions_.empty()) return {};
    Bounds b(positions_[0], Vector3::zero());
    for (const Vector3& p : positions_) b.Encapsulate(p);
    return b;
}

void LineRenderer::CollectDraws(DrawCollector& collector) {
    // A single point has no direction to build a ribbon along, so it is skipped without a fault.
    if (positions_.size() < 2) return;
    std::vector<Vector3> points = positions_;
    if (!useWorldSpace) {
        for (Vector3& p : points) p = transform().TransformPoint(p);
    }
    // Repeating the first point closes the ring with an ordinary segment. Three points become
    // four, with t running 0, 1/3, 2/3, 1.
    if (loop) points.push_back(points.front());
    std::vector<Vector3> v;
    std::vector<Color> colors;
    std::vector<int> tris;
    // At least 1 after the size check above, so the division for t is defined.
    const float last = static_cast<float>(points.size() - 1);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The last point has no successor and reuses the direction of the segment leading to it.
        const Vector3 along = (i + 1 < points.size() ? points[i + 1] - points[i] : points[i] - points[i - 1]);
        const Vector3 toCamera = collector.cameraPosition - points[i];
        Vector3 side = Vector3::Cross(along, toCamera).normalized();
        const float t = static_cast<float>(i) / last;
        // Half the width goes to each side: from 1 to 3, the midpoint is 2 wide and is offset by 1
        // each way.
        side *= (startWidth + (endWidth - startWidth) * t) * 0.5f;
        v.push_back(points[i] - side);
        v.push_back(points[i] + side);
        const Color c = Color::Lerp(startColor, endColor, t);
        colors.insert(colors.end(), {c, c});
        if (i > 0) {
            // Each point adds two vertices, so b is the first of this point's pair. At i = 1 the
            // triangles are 0, 1, 2 and 1, 3, 2, joining it to the previous pair.
            const int b = static_cast<int>(i * 2);
            tris.insert(tris.end(), {b - 2, b - 1, b, b - 1, b + 1, b});
        }
    }
    auto ribbon = std::make_shared<Mesh>();
    ribbon->name = "Line";
    // Vertices go in before triangles, because SetTriangles refuses indices outside the vertices
    // present.
    ribbon->SetVertices(std::move(v));
    ribbon->SetColors(std::move(colors));
    ribbon->SetTriangles(std::move(tris));
    if (sharedMaterials().empty()) SetSharedMaterial(Material::FromShaderName("Sprites/Default"));
    collector.keepAlive.push_back(ribbon);
    for (const auto& m : sharedMaterials()) collector.keepAlive.push_back(m);
    // The ribbon is built in world space already.
    const auto* mat = sharedMaterial().get();
    if (!mat || !mat->shader()) {
        ReportFault("LineRenderer has no usable material");
        return;
    }
    collector.frame->items.push_back({ribbon.get(), 0, mat, nullptr, Matrix4x4::identity()});
}

}  // namespace engine
