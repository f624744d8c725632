// Renderers: what is drawn for an object (mesh, sprite or line) and with which materials.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Matrix4x4.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/render/Texture2D.hpp"

namespace engine {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

/// The camera's view of a frame that renderers add their draws to. Meshes a renderer builds for the
/// frame (sprite quads, line ribbons) are kept alive here until the frame is drawn.
struct DrawCollector {
    Vector3 cameraPosition;
    DrawFrame* frame = nullptr;
    std::vector<std::shared_ptr<const void>> keepAlive;
};

/// Materials: `sharedMaterials` are the assets, shared by every renderer that uses them; `materials()`
/// gives this renderer its own copies on first use (named "<name> (Instance)") and the same copies after.
class Renderer : public Component {
public:
    Renderer() = default;
    /// A clone shares the original's materials as its shared ones; its own copies are made on its
    /// first `materials()`, so changing them never reaches the original.
    Renderer(const Renderer& other);

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& materials();
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials) { SetSharedMaterials(std::move(materials)); }
    std::shared_ptr<Material> material();

    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = block_; }

    int lightmapIndex = -1;
    Vector4 lightmapScaleOffset{1, 1, 0, 0};
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;

    /// The local bounds moved into the world (the box around the transformed corners).
    Bounds bounds() const;
    virtual Bounds localBounds() const { return {}; }
    Matrix4x4 localToWorldMatrix() const;

    /// Adds this renderer's draws; a renderer that lacks what it needs logs one error (until it is
    /// mended) and adds nothing.
    virtual void CollectDraws(DrawCollector& collector) = 0;

protected:
    /// Logs `message` once while the fault lasts.
    void ReportFault(const std::string& message);
    void ClearFault() { faultReported_ = false; }
    /// Adds one draw per sub-mesh with the material of the same index (the last material for the rest).
    void AddMeshDraws(DrawCollector& collector, const Mesh& mesh);

private:
    bool enabled_ = true;
    bool faultReported_ = false;
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> instanced_;
    MaterialPropertyBlock block_;
};

/// The mesh an object shows: `sharedMesh` is the asset; `mesh()` gives this object its own copy.
class MeshFilter : public Component {
public:
    MeshFilter() = default;
    /// A clone makes its own copy on its first `mesh()`, as the original did.
    MeshFilter(const MeshFilter& other) : Component(other), sharedMesh(other.sharedMesh) {}

    std::shared_ptr<Mesh> sharedMesh;
    std::shared_ptr<Mesh> mesh();

private:
    bool instanced_ = false;
};

class MeshRenderer : public Renderer {
public:
    Bounds localBounds() const override;
    void CollectDraws(DrawCollector& collector) override;
};

/// A textured quad of the sprite's size (pixels per unit 100), tinted with `color`.
class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Texture2D> sprite;
    Color color = Color::white();
    float pixelsPerUnit = 100.0f;

    Bounds localBounds() const override;
    void CollectDraws(DrawCollector& collector) override;
};

/// A ribbon through its positions, turned to face the camera, coloured from start to end.
class LineRenderer : public Renderer {
public:
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();

    int positionCount() const { return static_cast<int>(positions_.size()); }
    /// Grows or shrinks the list; new points are at the origin.
    void SetPositionCount(int count);
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
    const std::vector<Vector3>& positions() const { return positions_; }

    Bounds localBounds() const override;
    void CollectDraws(DrawCollector& collector) override;

private:
    std::vector<Vector3> positions_;
};

}  // namespace engine
